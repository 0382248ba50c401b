#include "TemporaryFile.h"

#include <random>

#include "FilePath.h"
#include "InOutError.h"

namespace brelvo {

namespace {

// Room for the dot and the rest within the 255 bytes most file systems allow a name.
constexpr std::size_t kLongestKeptName = 200;

constexpr std::size_t kRandomLetters = 12;

// Twelve letters: no two conversions, of one file or of two whose long names begin alike, meet.
std::string RandomPart() {
    static std::random_device device;
    std::uniform_int_distribution<int> letter(0, 25);
    std::string part;
    for (std::size_t i = 0; i < kRandomLetters; ++i) {
        part += static_cast<char>('a' + letter(device));
    }
    return part;
}

}  // namespace

std::string TemporaryFile::Prefix(const std::string& beside) {
    const std::size_t nameStart = FilePath::NameStart(beside);
    std::string_view name = std::string_view(beside).substr(nameStart);
    if (name.size() > kLongestKeptName) {
        // A long name is cut, not in a UTF-8 character's middle.
        std::size_t cut = kLongestKeptName;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        name = name.substr(0, cut);
    }
    return beside.substr(0, nameStart) + "." + std::string(name) + std::string(kMark);
}

std::string TemporaryFile::NewName(const std::string& beside, std::string_view kind) {
    return Prefix(beside) + RandomPart() + "." + std::string(kind);
}

std::string_view TemporaryFile::KindOf(const std::string& beside, std::string_view path) {
    const std::string prefix = Prefix(beside);
    if (!path.starts_with(prefix)) {
        return {};
    }
    const std::string_view rest = path.substr(prefix.size());
    if (rest.size() != kRandomLetters + 4 || rest[kRandomLetters] != '.') {
        return {};
    }
    for (const char c : rest.substr(0, kRandomLetters)) {
        if (c < 'a' || c > 'z') {
            return {};
        }
    }
    const std::string_view kind = rest.substr(kRandomLetters + 1);
    for (const std::string_view known : {"tmp", "bak", "old", "rst"}) {
        if (kind == known) {
            return known;
        }
    }
    return {};
}

TemporaryFile::TemporaryFile(const std::string& beside, std::string_view kind, const NativeFile* accessLike)
    : m_name(NewName(beside, kind)),
      m_file([&] {
          for (int attempt = 0;; ++attempt) {
              try {
                  return NativeFile::CreateNew(m_name, accessLike);
              } catch (const InOutError& error) {
                  // Something else under a name nobody should have: another try, another name.
                  if (error.code() != InOutError::kFileExists || attempt == 3) {
                      throw;
                  }
                  m_name = NewName(beside, kind);
              }
          }
      }()),
      m_id(m_file.Id()) {}

TemporaryFile::~TemporaryFile() {
    // The flush under way ends before the file is closed or removed under it.
    m_flush.Stop();
    if (!m_named) {
        m_file.RemoveAndClose();
    }
}

}  // namespace brelvo
