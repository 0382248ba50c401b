#include "ScaledDesign.h"

#include <QFont>
#include <QFontMetrics>
#include <QStringList>
#include <QWidget>

namespace brelvo {

namespace {

void InstallFontSubstitutes() {
    QStringList standIns;
    for (const char* face : WindowDesign::kFreeStandIns) {
        standIns.push_back(QString::fromUtf8(face));
    }
    QFont::insertSubstitutions(QString::fromUtf8(WindowDesign::kFontFace), standIns);
    QFont::insertSubstitutions(QString::fromUtf8(WindowDesign::kFontFaceLatin), standIns);
}

QFont DesignFont(int pixelSize) {
    QFont font(ScaledDesign::Face());
    font.setPixelSize(pixelSize);
    return font;
}

// Gives the form the design's font and background; returns the height its text really takes.
int ApplyDesign(QWidget& form, int designTextHeight) {
    const QFont font = DesignFont(designTextHeight);
    form.setFont(font);
    form.setAutoFillBackground(true);
    form.setBackgroundRole(QPalette::Button);
    return QFontMetrics(font).height();
}

}  // namespace

QString ScaledDesign::Face() {
    static const bool installed = (InstallFontSubstitutes(), true);
    (void)installed;
    return QString::fromUtf8(WindowDesign::kFontFace);
}

ScaledDesign::ScaledDesign(QWidget& form, int designTextHeight, int designClientWidth, int designClientHeight)
    : m_scale(ApplyDesign(form, designTextHeight), designTextHeight) {
    form.setFixedSize(Length(designClientWidth), Length(designClientHeight));
}

}  // namespace brelvo
