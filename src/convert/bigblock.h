// Memory for the big arrays of a conversion (the file read, the line
// entries), and reading a whole input file into it.
//
// A block of 2 MiB or more is an anonymous mapping aligned so that the
// kernel can back it with huge pages: tens of megabytes in 4 KiB pages mean
// thousands of page faults, which on a virtual machine cost about as much
// as the conversion itself. Only whole huge pages are marked, so the tail
// stays in small pages and a block takes no more memory than it uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tarnel::convert {

class BigBlock
{
public:
    BigBlock() = default;
    BigBlock(const BigBlock &) = delete;
    BigBlock &operator=(const BigBlock &) = delete;
    ~BigBlock() { release(); }

    // False when the memory cannot be had; the block is then empty.
    bool allocate(std::size_t bytes);
    unsigned char *get() const { return m_data; }

private:
    void release();

    std::unique_ptr<unsigned char[]> m_small;
    void *m_map = nullptr;
    std::size_t m_mapLength = 0;
    unsigned char *m_data = nullptr;
};

// A whole file in memory, with one spare byte after its end.
struct FileBuffer
{
    BigBlock data;
    std::size_t size = 0;
};

// Reads a whole regular file of at most maxSize bytes. Opening without
// blocking and refusing anything but a regular file keeps a FIFO or a device
// given as a table from hanging or flooding the caller. On failure err says
// why, naming the file.
bool read_whole_file(const char *path, std::uint64_t maxSize, FileBuffer &out, std::string &err);

} // namespace tarnel::convert
