// Writes the hostile workbooks of hostile_workbooks.h, small, into a folder: the fuzz seeds kept
// in tests/results_files/. Run from the build as
//   build/bin/tg_write_hostile_workbooks tests/results_files
#include "hostile_workbooks.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tg_write_hostile_workbooks FOLDER\n");
        return 2;
    }
    for (const auto& [name, bytes] : hostile_workbooks::Seeds()) {
        const std::string path = std::string(argv[1]) + '/' + name;
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) {
            std::fprintf(stderr, "tg_write_hostile_workbooks: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
