#pragma once

#include <cstddef>

#include "ByteSink.h"
#include "ByteSource.h"

namespace brelvo {

// The bytes of what has Read and Write (an open file, a replace under way), as the line reader
// and writer take them.
template <typename File>
class BytesOf : public ByteSource, public ByteSink {
public:
    explicit BytesOf(File& file) : m_file(file) {}
    std::size_t Read(char* buffer, std::size_t size) override { return m_file.Read(buffer, size); }
    void Write(const char* data, std::size_t size) override { m_file.Write(data, size); }

private:
    File& m_file;
};

}  // namespace brelvo
