#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

class QFileDialog;
class QWidget;

namespace brelvo {

// The dialog in which RUN lets the user pick attribute files. Tests replace Choose(): a modal
// dialog would stop a headless run.
class OpenDialog {
public:
    OpenDialog();
    virtual ~OpenDialog() = default;

    // The chosen existing files as full paths in the dialog's order, or nothing on cancel.
    // After an OK the next opening starts from the first chosen file.
    virtual std::optional<std::vector<std::string>> Choose(QWidget* parent);

    // Sets up a file dialog as this one opens: title, filter, default suffix, several
    // existing files, starting from FileName().
    void Configure(QFileDialog& dialog) const;

    // The filter as Qt reads it: the pattern from the last parentheses, the text before them
    // shown, so that the entry reads as designed.
    static QString Filter();

    // Where the next opening starts.
    const QString& FileName() const { return m_fileName; }
    void SetFileName(const QString& fileName) { m_fileName = fileName; }

private:
    QString m_fileName;
};

}  // namespace brelvo
