#include "cli_render_program.h"

#include "cli_commands.h"
#include "cli_support.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

char** keptArguments = nullptr;

// The renderer's path: TG_RENDERER_FROM_BIN taken from the folder that holds this program, as
// the kernel names it (symbolic links resolved).
std::filesystem::path RendererPath()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return (self.parent_path() / TG_RENDERER_FROM_BIN).lexically_normal();
}

} // namespace

void KeepArgumentsForRenderer(char** argv)
{
    keptArguments = argv;
}

CliExit Render(const QStringList&)
{
    const std::filesystem::path renderer = RendererPath();
    if (renderer.empty())
        return DataError(QStringLiteral("tallgrass-cli: cannot find the renderer: /proc/self/exe "
                                        "cannot be read"));
    if (keptArguments != nullptr)
        ::execv(renderer.c_str(), keptArguments);
    const int reason = keptArguments != nullptr ? errno : EINVAL;
    return DataError(QStringLiteral("tallgrass-cli: cannot start the renderer %1: %2")
                         .arg(QString::fromStdString(renderer.string()),
                             QString::fromLocal8Bit(std::strerror(reason))));
}
