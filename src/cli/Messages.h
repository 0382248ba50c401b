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

    // --check's line for a file a conversion would change, and with --verbose for one it would
    // not: the same in every language, for the scripts that read them.
    static std::string CheckLine(bool wouldChange, const std::string& file);

    // The usage, --help's text.
    std::string Help() const;
    static std::string UsageText(Language language, UsageError::Problem problem, const std::string& argument);
    std::string Usage(const UsageError& error) const;
    std::string TryHelp() const;
    // Why a file's conversion (or its restore) failed.
    std::string Failure(std::exception_ptr failure, bool restoring = false) const;
    std::string CannotWriteOutput(const std::string& reason) const;
    // The progress line's word before a block's number.
    std::string Block() const;
    // One line of --verbose: the file converted, and its backup when one is kept.
    std::string Converted(const std::string& file, const std::string& backup) const;
    // One line of --verbose: a file left as it was, being converted already.
    std::string Unchanged(const std::string& file) const;
    // One line of --verbose: a file named again that this run has converted already.
    std::string AlreadyConverted(const std::string& file) const;
    // One line of --restore --verbose: the file restored, and the backup holding what it replaced.
    std::string Restored(const std::string& file, const std::string& backup) const;
    std::string AlreadyRestored(const std::string& file) const;
    // What --check found, and what --restore did.
    std::string CheckSummary(std::size_t wouldChange, std::size_t checked) const;
    std::string RestoreSummary(std::size_t restored, std::size_t leftAsTheyWere) const;
    // What the run did: how many files it converted, how many it left unchanged (converted
    // already), whether backups were kept, and how many it left as they were because a failure
    // or a stop ended it.
    std::string Summary(std::size_t converted, std::size_t unchanged, bool backupsKept,
                        std::size_t leftAsTheyWere) const;
    // Put before a summary when a stop request ended the run: the last file done, or none.
    std::string StoppedAfter(const std::string& lastDone) const;

private:
    Language m_language;
};

}  // namespace brelvo
