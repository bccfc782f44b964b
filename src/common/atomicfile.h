// A file replaced whole or not at all. The code-table converter and the
// panel's own text files (the user word file, the tables the editor saves)
// write through it. Plain C++17 and POSIX, no Qt, so that the conversion
// library can compile it in as well as the panel.
//
// What it guarantees:
//  - The bytes go to a temporary file in the destination's directory (so on
//    the same file system), named "." + name + ".XXXXXX"; the destination is
//    only ever replaced by rename(2), so a reader sees the old file or the new
//    one, never a part.
//  - commit() gives the new file the permission bits of the file it replaces,
//    or what open(2) with 0666 would give a new file under the umask; with
//    Sync::ToDisk it syncs the data before the rename, so a crash right after
//    cannot leave an empty file under the destination's name.
//  - Any failure (creating, writing, syncing, closing, renaming), and
//    destroying the object before commit(), removes the temporary file and
//    leaves the destination as it was. The first failure's errno is kept and
//    reported by commit().
//
// Left to the caller: creating the directory, and what to do about a
// symbolic link at the destination (it is replaced, not followed). A process
// killed mid-write leaves its temporary file behind.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

class AtomicFile
{
public:
    enum class Sync
    {
        None,  // output that can be made again (a text export)
        ToDisk // output nothing else holds (a table in use, the user's words)
    };

    AtomicFile() = default;
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;
    ~AtomicFile() { discard(); }

    // Creates the temporary file for target. On failure err says why, in
    // English, for a log.
    bool open(const char *target, std::string &err);

    // Writes at the current position, or at an offset without moving it.
    // After a failed write every later one fails too, and commit() reports
    // the first failure.
    bool write(const void *data, std::size_t len);
    bool write_at(off_t offset, const void *data, std::size_t len);
    bool seek(off_t offset);

    // Renames the temporary file over the destination (see above).
    bool commit(Sync sync, std::string &err);
    // Removes the temporary file; the destination stays as it was.
    void discard();

    // errno of the first failure, 0 when there was none.
    int error_number() const { return m_errno; }

private:
    bool fail(int err);

    std::string m_target;
    std::string m_tmp;
    int m_fd = -1;
    bool m_failed = false; // a write failed: commit() must not rename
    int m_errno = 0;
};
