#include "DroppedFiles.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include "UriList.h"

namespace brelvo {

std::vector<std::string> DroppedFiles::From(const QMimeData* data) {
    if (data == nullptr) {
        return {};
    }
    const QString uriList = QStringLiteral("text/uri-list");
    if (data->hasFormat(uriList)) {
        const QByteArray bytes = data->data(uriList);
        return LocalFilesFromUriList(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    std::vector<std::string> names;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            names.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
        }
    }
    return names;
}

void DroppedFiles::AcceptFiles(QDragMoveEvent& event) {
    if (!From(event.mimeData()).empty()) {
        event.acceptProposedAction();
    }
}

std::vector<std::string> DroppedFiles::Take(QDropEvent& event) {
    std::vector<std::string> names = From(event.mimeData());
    if (!names.empty()) {
        event.acceptProposedAction();
    }
    return names;
}

}  // namespace brelvo
