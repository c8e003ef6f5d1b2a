// tg_read_file FILE: the least a companion command built on Qt Core does, the reference the
// companion's commands are held to: it starts, reads FILE whole and prints its size.
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    std::printf("%lld\n", static_cast<long long>(file.readAll().size()));
    return 0;
}
