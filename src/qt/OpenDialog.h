#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

class QFileDialog;
class QWidget;

namespace brelvo {

// The dialog in which RUN lets the user pick attribute files, and the one in which the menu's
// undo lets the user pick those to put back from their backups. Tests replace Choose() and
// ChooseToRestore(): a modal dialog would stop a headless run.
class OpenDialog {
public:
    OpenDialog();
    virtual ~OpenDialog() = default;

    // The chosen existing files as full paths in the dialog's order, or nothing on cancel.
    // After an OK the next opening starts from the first chosen file.
    virtual std::optional<std::vector<std::string>> Choose(QWidget* parent);
    // The same in the restore dialog, opened in the folder given (a path as the program holds
    // it); the choice is not remembered.
    virtual std::optional<std::vector<std::string>> ChooseToRestore(QWidget* parent,
                                                                    const std::string& folder);

    // Sets up a file dialog as this one opens: title, filter, default suffix, several
    // existing files, starting from FileName().
    void Configure(QFileDialog& dialog) const;
    // Sets up a file dialog as the restore dialog opens in the folder.
    static void ConfigureToRestore(QFileDialog& dialog, const std::string& folder);

    // The filter as Qt reads it: the pattern from the last parentheses, the text before them
    // shown, so that the entry reads as designed.
    static QString Filter();

    // Where the next opening starts.
    const QString& FileName() const { return m_fileName; }
    void SetFileName(const QString& fileName) { m_fileName = fileName; }

private:
    // What both dialogs share: the filter, several existing files, the columns.
    static void ConfigureChoice(QFileDialog& dialog);
    static std::optional<std::vector<std::string>> Chosen(QFileDialog& dialog);

    QString m_fileName;
};

}  // namespace brelvo
