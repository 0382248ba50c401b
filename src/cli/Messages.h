#pragma once

#include <cstddef>
#include <exception>
#include <string>

#include "UsageError.h"

namespace brelvo {

// What the converter tells its user, in Japanese under a Japanese locale and in English
// otherwise. File names are given as they are; the caller makes them printable.
class Messages {
public:
    enum class Language { English, Japanese };

    explicit Messages(Language language) : m_language(language) {}

    // Japanese where the user's locale is (LC_ALL, LC_MESSAGES, LANG on POSIX systems; the
    // user's display language on Windows), English otherwise.
    static Language UserLanguage();
    // Which language a POSIX locale name ("ja_JP.UTF-8", "C") asks for.
    static Language LanguageOfLocale(const std::string& locale);

    static std::string UsageText(Language language, UsageError::Problem problem, const std::string& argument);
    std::string Usage(const UsageError& error) const;
    std::string TryHelp() const;
    // Why a file's conversion failed.
    std::string Failure(std::exception_ptr failure) const;
    std::string CannotWriteOutput(const std::string& reason) const;
    // One line of --verbose: the file converted, and its backup when one is kept.
    std::string Converted(const std::string& file, const std::string& backup) const;
    // One line of --verbose: a file named again that this run has converted already.
    std::string AlreadyConverted(const std::string& file) const;
    // --check's line for a file a conversion would change, and with --verbose for one it would not.
    std::string WouldChange(const std::string& file) const;
    std::string Unchanged(const std::string& file) const;
    // One line of --restore --verbose: the file restored, and the backup holding what it replaced.
    std::string Restored(const std::string& file, const std::string& backup) const;
    std::string AlreadyRestored(const std::string& file) const;
    // What --check found, and what --restore did.
    std::string CheckSummary(std::size_t wouldChange, std::size_t checked) const;
    std::string RestoreSummary(std::size_t restored, std::size_t leftAsTheyWere) const;
    // What the run did: how many files it converted, whether backups were kept, and how many
    // it left as they were because a failure stopped it.
    std::string Summary(std::size_t converted, bool backupsKept, std::size_t leftAsTheyWere) const;

private:
    Language m_language;
};

}  // namespace brelvo
