// Memory that runs out while a results file is read: the file is refused in words, and the
// program goes on. The allocations of this test binary go through an operator new that a test
// can make fail, by size or at the Nth allocation from now.
#include "results_file.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cstdlib>
#include <limits>
#include <new>
#include <string>

namespace {

long allocationsUntilFailure = -1; // -1: none fails
std::size_t largestAllowed = std::numeric_limits<std::size_t>::max();
long allocationsMade = 0;

// Disarms the failures when a test ends, whatever it asserted.
struct Armed {
    Armed(long until, std::size_t largest)
    {
        allocationsUntilFailure = until;
        largestAllowed = largest;
    }
    ~Armed()
    {
        allocationsUntilFailure = -1;
        largestAllowed = std::numeric_limits<std::size_t>::max();
    }
    Armed(const Armed&) = delete;
    Armed& operator=(const Armed&) = delete;
};

} // namespace

void* operator new(std::size_t size)
{
    ++allocationsMade;
    if (size > largestAllowed)
        throw std::bad_alloc();
    if (allocationsUntilFailure == 0) {
        allocationsUntilFailure = -1;
        throw std::bad_alloc();
    }
    if (allocationsUntilFailure > 0)
        --allocationsUntilFailure;
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

// The forms that answer a failure with null (a sort's buffer) go through the same counts.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return operator new(size, std::nothrow);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

namespace {

const QString outOfMemory = QStringLiteral("there is not memory enough to read it");

QByteArray ThreeDraws()
{
    return QByteArrayLiteral("Draw Date;Winning Numbers;Jackpot\n"
                             "1997-03-01;05-07-24-27-35;$1,000,000\n"
                             "1997-03-05;02-11-19-30-33;$2,000,000\n"
                             "1997-03-08;01-09-14-22-34 (7);1.234.567,00 \xE2\x82\xAC\n");
}

// A file too large for the memory there is: each of its large buffers fails.
TEST(ReadResultsOfBytes, RefusesAFileWhenItsBuffersCannotBeHad)
{
    LocaleDateWords(); // made before, as the program makes it at its start
    QByteArray bytes;
    while (bytes.size() < 4 * 1024 * 1024)
        bytes += ThreeDraws();
    const Armed armed(-1, 1024 * 1024);
    const ResultsFile file = ReadResultsOfBytes(QStringLiteral("F"), bytes, {});
    EXPECT_EQ(file.problem, outOfMemory);
    EXPECT_TRUE(file.read.draws.empty());
}

// Whichever allocation of a read fails, the read ends in a refusal in the same words or as it
// would have, from the bytes or from the clipboard, and the next read goes through.
TEST(ReadResultsOfBytes, RefusesAFileWhicheverAllocationFails)
{
    LocaleDateWords();
    const QByteArray bytes = ThreeDraws();
    const QString text = QString::fromUtf8(bytes);
    const auto read = [&](bool clipboard) {
        return clipboard ? ReadResultsOfClipboard(QStringLiteral("F"), {}, text, {})
                         : ReadResultsOfBytes(QStringLiteral("F"), bytes, {});
    };
    for (const bool clipboard : { false, true }) {
        SCOPED_TRACE(clipboard ? "clipboard" : "bytes");
        read(clipboard); // what is made once, before the read that is counted
        const long before = allocationsMade;
        const ResultsFile whole = read(clipboard);
        const long allocations = allocationsMade - before;
        ASSERT_EQ(whole.problem, QString());
        ASSERT_EQ(whole.read.draws.size(), 3u);
        ASSERT_GT(allocations, 10);
        long refused = 0;
        for (long failing = 0; failing < allocations; ++failing) {
            SCOPED_TRACE(failing);
            ResultsFile file;
            {
                const Armed armed(failing, std::numeric_limits<std::size_t>::max());
                file = read(clipboard);
            }
            // Refused, or read as ever where the failure had a way around it (a sort that
            // finds no buffer sorts in place).
            if (file.problem.isEmpty()) {
                EXPECT_EQ(file.read.draws.size(), 3u);
                EXPECT_TRUE(file.read.errors.empty());
            } else {
                EXPECT_EQ(file.problem, outOfMemory);
                EXPECT_TRUE(file.read.draws.empty());
            }
            refused += file.problem.isEmpty() ? 0 : 1;
        }
        // Nearly every allocation is one the read cannot do without.
        EXPECT_GT(refused, allocations * 9 / 10);
        EXPECT_EQ(read(clipboard).read.draws.size(), 3u);
    }
}

} // namespace
