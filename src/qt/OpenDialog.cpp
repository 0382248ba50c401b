#include "OpenDialog.h"

#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

#include "WindowDesign.h"
#include "X11Hints.h"

namespace brelvo {

using Design = WindowDesign::OpenDialog;

OpenDialog::OpenDialog() : m_fileName(QString::fromUtf8(Design::kStartFileName)) {}

QString OpenDialog::Filter() {
    return QString::fromUtf8(Design::kFilterName) + QStringLiteral(" (") +
           QString::fromUtf8(Design::kFilterPattern) + QStringLiteral(")");
}

void OpenDialog::ConfigureChoice(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilter(Filter());
    dialog.setSizeGripEnabled(true);
    // The size, kind and date whole: the view's default widths cut Japanese words and dates
    // ("6…ト", "2026/1…"). The names take the rest.
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}

void OpenDialog::Configure(QFileDialog& dialog) const {
    dialog.setObjectName("OpenDialog1");
    dialog.setWindowTitle(QString::fromUtf8(Design::kTitle));
    ConfigureChoice(dialog);
    dialog.setDefaultSuffix(QString::fromUtf8(Design::kDefaultSuffix));
    dialog.selectFile(m_fileName);
}

void OpenDialog::ConfigureToRestore(QFileDialog& dialog, const std::string& folder) {
    dialog.setObjectName("RestoreDialog");
    dialog.setWindowTitle(QString::fromUtf8(WindowDesign::RestoreDialog::kTitle));
    ConfigureChoice(dialog);
    dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(folder)));
}

std::optional<std::vector<std::string>> OpenDialog::Choose(QWidget* parent) {
    QFileDialog dialog(parent);
    Configure(dialog);
    auto chosen = Chosen(dialog);
    if (chosen) {
        m_fileName = QFile::decodeName(QByteArray::fromStdString(chosen->front()));
    }
    return chosen;
}

std::optional<std::vector<std::string>> OpenDialog::ChooseToRestore(QWidget* parent,
                                                                    const std::string& folder) {
    QFileDialog dialog(parent);
    ConfigureToRestore(dialog, folder);
    return Chosen(dialog);
}

std::optional<std::vector<std::string>> OpenDialog::Chosen(QFileDialog& dialog) {
    X11Hints::SkipTaskbar(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    std::vector<std::string> files;
    for (const QString& file : dialog.selectedFiles()) {
        files.push_back(QFile::encodeName(file).toStdString());
    }
    return files;
}

}  // namespace brelvo
