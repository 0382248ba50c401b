#include "ProgramInfo.h"

#include <string_view>

#include "DesktopPresenter.h"
#include "StartArguments.h"

namespace brelvo {

namespace {

constexpr std::string_view kDescriptionAndLicence =
    "材質属性ファイル (.atr) をセルアニメ調レンダリング用に変換します。\n"
    "Prepares material attribute files (.atr) for cel-shaded rendering.\n"
    "\n"
    "Copyright (C) 2026 The Brelvo developers\n"
    "MIT ライセンスのフリーソフトウェアです (MIT License).\n";

constexpr std::string_view kUsageHead =
    "Usage: brelvo [FILE...]\n"
    "       brelvo --help | --version\n"
    "\n"
    "Opens Brelvo's window. The attribute files (.atr) among the FILEs wait, named in its\n"
    "title, until you have chosen the settings and press RUN, which then converts them;\n"
    "other files are left alone, and closing the window converts nothing. Otherwise RUN\n"
    "converts the working file ";

constexpr std::string_view kUsageAfterWorkingFile =
    " in the current folder, or the\n"
    "files chosen in its dialog.\n"
    "\n";

constexpr std::string_view kUserFolderOption =
    "  --user-folder  work in the user's own folder for Brelvo ($XDG_DATA_HOME/brelvo, by\n"
    "                 default ~/.local/share/brelvo), whose temp/_temp.atr is made from\n"
    "                 the sample scene when there is none; the menu entry starts Brelvo so\n";

constexpr std::string_view kOptions =
    "  --help         show this help\n"
    "  --version      show the version and the licence\n";

}  // namespace

std::string ProgramInfo::NameAndVersion() {
    std::string text = "Brelvo ";
    text.append(BRELVO_VERSION);
    return text;
}

std::string ProgramInfo::About() {
    std::string text = NameAndVersion();
    text.push_back('\n');
    text.append(kDescriptionAndLicence);
    return text;
}

std::string ProgramInfo::Usage() {
    std::string text(kUsageHead);
    text.append(DesktopPresenter::WorkingFile());
    text.append(kUsageAfterWorkingFile);
    if (StartArguments::HasUserFolder()) {
        text.append(kUserFolderOption);
    }
    text.append(kOptions);
    return text;
}

std::string ProgramInfo::UnknownOption(const std::string& option) {
    std::string text = "brelvo: unknown option '";
    text.append(option);
    text.append("'\nTry 'brelvo --help'.\n");
    return text;
}

}  // namespace brelvo
