#pragma once

// Permission bits stop every user but root. A test of what they stop runs the code under test as
// a user without root's powers: as root, the effective user and group of the whole process
// become those of `nobody` for the life of this object (the real ones stay root's, so root's
// come back at the end); as any other user, nothing changes. Whatever the code must reach is
// given to that user first with GiveToNonRootUser.
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>

inline constexpr uid_t nonRootUser = 65534; // nobody
inline constexpr gid_t nonRootGroup = 65534; // nogroup

// As root: makes `folder` and all it holds belong to nobody. Otherwise does nothing.
inline void GiveToNonRootUser(const QString& folder)
{
    if (geteuid() != 0)
        return;
    const std::filesystem::path root = QFile::encodeName(folder).toStdString();
    ASSERT_EQ(::lchown(root.c_str(), nonRootUser, nonRootGroup), 0) << root;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        ASSERT_EQ(::lchown(entry.path().c_str(), nonRootUser, nonRootGroup), 0) << entry.path();
}

class AsNonRootUser {
public:
    AsNonRootUser()
    {
        if (geteuid() != 0)
            return;
        m_dropped = ::setegid(nonRootGroup) == 0 && ::seteuid(nonRootUser) == 0;
        EXPECT_TRUE(m_dropped) << "cannot take the user nobody";
    }
    ~AsNonRootUser()
    {
        if (m_dropped) {
            EXPECT_EQ(::seteuid(0), 0);
            EXPECT_EQ(::setegid(0), 0);
        }
    }
    AsNonRootUser(const AsNonRootUser&) = delete;
    AsNonRootUser& operator=(const AsNonRootUser&) = delete;

private:
    bool m_dropped = false;
};
