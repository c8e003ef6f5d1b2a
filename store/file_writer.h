#pragma once

// The one way this program writes a file: the history's saves, the import's backup, export and
// rendered PNGs all go through here.
//
// A regular file (or a name not taken yet) is never written in place. The bytes go into a new
// temporary beside it, named TARGET.tmp-XXXXXX (a name only this writer makes); every write, the
// fsync and the close are checked, and only then is the temporary renamed over the target and
// the folder synced. On any failure the temporary is removed and the target is left as it was.
// Symbolic links are followed: the file they lead to is replaced and the link stays. Where a
// link must not be followed (the history's backup and its versions, copies that would otherwise
// overwrite whatever a stray link leads to), StagedFile takes LinkRule::Refuse: a link at the
// name is refused in words naming it, never written through. Temporaries are always new files
// (O_CREAT | O_EXCL | O_NOFOLLOW), and every step after the folder is opened goes through its
// descriptor.
//
// A FIFO, a character device and "-" (standard output) cannot be replaced; they are written
// straight into, and every write is still checked.
//
// Beside the writer stand the few file helpers every part of the store shares: the system's
// error texts, making a folder, and reading a file of bounded size.
//
// Each answers with an Outcome (outcome.h): the facts of what happened, not words.

#include "outcome.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

// What a path names once its symbolic links are followed.
struct FileTarget {
    enum class Kind {
        Missing, // nothing there yet (or a link to nothing): a new regular file is made
        Regular, // a regular file, replaced by rename
        Stream, // a FIFO or a character device, written into
        Stdout, // "-"
        Folder,
        Other, // a socket, a block device: never written
        Unusable, // the links cannot be followed (a loop, a folder that cannot be searched)
    };
    Kind kind = Kind::Missing;
    // The absolute path of the file a write reaches, links followed; for Missing the name that
    // will be made, in its folder as named.
    QString resolved;
    // Why, for Unusable.
    QString problem;
};

FileTarget ResolveFileTarget(const QString& path);

// True when `first` and `second` name the same file: the same device and inode when both exist,
// else the same resolved path (so a file not made yet is recognised by its folder and name).
// "-" names no file.
bool SameFile(const QString& first, const QString& second);

// Whether a staged write follows a symbolic link standing where it writes.
enum class LinkRule {
    Follow, // the file the link leads to is replaced and the link stays
    Refuse, // a link at the target's name is refused (LinkInPlace), nothing written through it
    RefuseHereAndInFolder, // and a link in place of the folder the target is in, too
};

// A file written in full into its temporary and synced, not yet in place. Moves, never copies;
// the destructor removes a temporary that was not committed.
class StagedFile {
public:
    StagedFile() = default;
    ~StagedFile();
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Writes `bytes` into a new temporary beside `target`, which must be a regular file that
    // the process may write, or a name not taken yet (links followed or refused as `links`
    // says). The temporary gets the permission bits `mode` when given, else those of the file it
    // will replace, else 0666 less the umask. Ok; Failed (WriteFile, TARGET as named) with
    // nothing left behind; or Failed (LinkInPlace, the link, where it leads) for a link that
    // `links` refuses.
    Outcome Stage(const QString& target, std::string_view bytes,
        std::optional<mode_t> mode = std::nullopt, LinkRule links = LinkRule::Follow);

    // Renames the temporary over the target. Ok, or Failed (WriteFile) with the temporary removed
    // and the target as it was.
    Outcome Commit();

    // After Commit: syncs the target's folder, so that the rename itself survives a power cut.
    // Ok, or NotSynced (OpenFolder or SyncFolder, TARGET as named).
    Outcome SyncFolder() const;

    // Removes the temporary, if any.
    void Discard();

    bool staged() const { return !m_temporary.isEmpty(); }

private:
    void CloseFolder();

    QString m_named; // the target as the caller named it, for messages
    QString m_name; // the name in m_folder that the rename replaces
    QString m_temporary; // its name in m_folder, set while staged
    int m_folder = -1; // the folder written in, from Stage on
};

// Writes `bytes` to `path` as described at the top: staged, committed and synced for a regular
// file, straight into a FIFO, a character device or "-". Ok; Failed (WriteFile, or WriteStdout
// for "-"), after which no partial file is left and a regular target is as it was; or NotSynced
// when only the sync of the folder failed.
Outcome WriteFileChecked(const QString& path, std::string_view bytes);

// The same for a regular file (or a name not taken yet) only: staged, committed and its folder
// synced. A FIFO, a device or "-" is not written into: Failed, "it is not a regular file".
Outcome ReplaceFileChecked(const QString& path, std::string_view bytes);

// Failed (LinkInPlace, `path`, where it leads) when a symbolic link stands at `path` itself;
// none otherwise.
std::optional<Outcome> LinkInPlaceAt(const QString& path);

// The temporaries that StagedFile makes beside `target`, and only those, e.g. after a save was
// killed before its rename.
bool IsTemporaryOf(const QString& target, const QString& fileName);

// Writes all of `bytes` to the open descriptor, retrying short and interrupted writes. Returns
// an empty string, or the system's reason ("No space left on device").
QString WriteAll(int descriptor, std::string_view bytes);

// The system's text for an errno value.
QString ErrnoText(int error);

// A path or a reason, as an Outcome keeps it (UTF-8).
std::string Fact(const QString& text);

// The path as the system calls take it.
QByteArray NativePath(const QString& path);

// Creates `folder` and its parents. Ok, or Failed (CreateFolder).
Outcome MakeFolder(const QString& folder);

// Reads the file at `path` ("-": standard input) into `bytes`, at most `limit` + 1 bytes, so
// that the caller can tell a file larger than `limit` and refuse it. Links are followed; only a
// regular file is opened, since opening a FIFO would block until something writes to it.
// Returns an empty string, or why the file could not be read: "cannot read the file: reason",
// "it is a folder, not a file", "it is not a regular file", "it is a symbolic link to TARGET,
// which does not exist", "cannot read standard input: reason". `info`, when given, gets the
// status of the file as it was read (left alone for "-").
QString ReadFileUpTo(
    const QString& path, qint64 limit, QByteArray& bytes, struct stat* info = nullptr);

// For the tests of every failure path, as a disk would fail: while set, `step` of every staged
// write whose target, as named, ends with `targetSuffix` fails with `error`.
enum class WriteStep { Create, Write, Sync, Close, Rename, SyncFolder };
struct WriteFault {
    WriteStep step;
    QString targetSuffix;
    int error;
};
void SetWriteFault(std::optional<WriteFault> fault);
