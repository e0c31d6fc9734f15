// Switches a symbolic link between two files, each switch in one step (a
// new link renamed over the old one), a given number of times with a pause
// between switches:
//   linkswitcher <link> <times> <pause in microseconds> <first> <second>
// Prints "ready" once the link is first set, "done <times>" at the end.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 6)
        return 2;
    const std::string link = argv[1], temp = link + ".switching";
    const long times = std::atol(argv[2]), pause = std::atol(argv[3]);
    for (long i = 0; i < times; ++i) {
        ::unlink(temp.c_str());
        if (::symlink(argv[4 + i % 2], temp.c_str()) != 0 || ::rename(temp.c_str(), link.c_str()) != 0) {
            std::perror("switch");
            return 1;
        }
        if (i == 0) {
            std::printf("ready\n");
            std::fflush(stdout);
        }
        if (pause > 0)
            ::usleep(useconds_t(pause));
    }
    std::printf("done %ld\n", times);
    return 0;
}
