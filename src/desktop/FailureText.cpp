#include "FailureText.h"

#include <new>
#include <stdexcept>

#include "FilePath.h"
#include "InOutError.h"

namespace brelvo {

std::string WithFullStop(std::string message) {
    // Any byte of a multi-byte UTF-8 character is above "."; so is the character.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        message += '.';
    }
    return message;
}

std::string FailureText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        // A line's indentation of mixed characters is kept aside up to a bound, and the system
        // may refuse memory; the library's own text for it would mean nothing to a user.
        return WithFullStop("メモリが不足しています");
    } catch (const std::exception& error) {
        return WithFullStop(error.what());
    } catch (...) {
        return WithFullStop("予期しないエラーが発生しました");
    }
}

std::string RestoreFailureText(std::exception_ptr failure, const std::string& file) {
    try {
        std::rethrow_exception(failure);
    } catch (const InOutError& error) {
        if (error.code() == InOutError::kNoBackup) {
            return WithFullStop(std::string(FilePath::NameOf(file)) + " にはバックアップ " +
                                std::string(FilePath::NameOf(error.detail())) + " がありません");
        }
        return WithFullStop(InOutError::RestoreMessageFor(error.code(), error.detail()));
    } catch (...) {
        return FailureText(std::current_exception());
    }
}

}  // namespace brelvo
