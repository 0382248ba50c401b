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

void OpenDialog::Configure(QFileDialog& dialog) const {
    dialog.setObjectName("OpenDialog1");
    dialog.setWindowTitle(QString::fromUtf8(Design::kTitle));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilter(Filter());
    dialog.setDefaultSuffix(QString::fromUtf8(Design::kDefaultSuffix));
    dialog.setSizeGripEnabled(true);
    dialog.selectFile(m_fileName);
    // The size, kind and date whole: the view's default widths cut Japanese words and dates
    // ("6…ト", "2026/1…"). The names take the rest.
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}

std::optional<std::vector<std::string>> OpenDialog::Choose(QWidget* parent) {
    QFileDialog dialog(parent);
    Configure(dialog);
    X11Hints::SkipTaskbar(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QStringList chosen = dialog.selectedFiles();
    m_fileName = chosen.front();
    std::vector<std::string> files;
    for (const QString& file : chosen) {
        files.push_back(QFile::encodeName(file).toStdString());
    }
    return files;
}

}  // namespace brelvo
