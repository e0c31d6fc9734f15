// The floors of the source tree, read from its includes. Every folder of src/
// stands on a floor; a file may include headers of its own floor and of the
// floors below it, never of one above:
//
//   app
//   reports, tax_returns, interest, documents   (one floor: they may include each other)
//   entry
//   masters
//   setup
//   shell
//   printing
//   posting
//   core
//   platform
//
// and a file of a logic folder never includes a header of a ui/ folder (the
// program itself, app/, puts the windows together and may). Prints every
// breach as "file:line: what" and fails when there is one.
//
//   korvana_floor_check <src folder>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::map<std::string, int> kFloors = {
    {"platform", 0}, {"core", 1},    {"posting", 2},     {"printing", 3},  {"shell", 4},     {"setup", 5},
    {"masters", 6},  {"entry", 7},   {"reports", 8},     {"tax_returns", 8}, {"interest", 8}, {"documents", 8},
    {"app", 9},
};

std::string topFolder(const fs::path& rel) { return rel.begin()->string(); }

bool inUiFolder(const fs::path& rel)
{
    for (auto it = rel.begin(); it != rel.end() && std::next(it) != rel.end(); ++it)
        if (*it == "ui")
            return true;
    return false;
}

// The header an include names, relative to src/: beside the including file
// first, then from src/. Empty when it is neither (a generated header).
fs::path resolve(const fs::path& src, const fs::path& file, const std::string& name)
{
    for (const fs::path& candidate : {file.parent_path() / name, src / name}) {
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) {
            const fs::path rel = candidate.lexically_normal().lexically_relative(src);
            if (!rel.empty() && *rel.begin() != "..")
                return rel;
        }
    }
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <src folder>\n", argv[0]);
        return 2;
    }
    const fs::path src = fs::path(argv[1]).lexically_normal();
    if (!fs::is_directory(src)) {
        std::fprintf(stderr, "%s is not a folder\n", src.string().c_str());
        return 2;
    }
    const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(src))
        if (e.is_regular_file() && (e.path().extension() == ".h" || e.path().extension() == ".cpp"))
            files.push_back(e.path().lexically_normal());
    std::sort(files.begin(), files.end());

    int breaches = 0, includes = 0;
    auto breach = [&](const fs::path& rel, int line, const std::string& what) {
        std::printf("src/%s:%d: %s\n", rel.generic_string().c_str(), line, what.c_str());
        ++breaches;
    };
    for (const fs::path& file : files) {
        const fs::path rel = file.lexically_relative(src);
        const std::string top = topFolder(rel);
        const auto floor = kFloors.find(top);
        if (floor == kFloors.end()) {
            breach(rel, 1, "the folder src/" + top + " stands on no floor (add it to the floors)");
            continue;
        }
        const bool logic = top != "app" && !inUiFolder(rel);
        std::ifstream in(file);
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            std::smatch m;
            if (!std::regex_search(text, m, include))
                continue;
            const fs::path target = resolve(src, file, m[1].str());
            if (target.empty())
                continue;
            ++includes;
            const std::string targetTop = topFolder(target);
            const auto targetFloor = kFloors.find(targetTop);
            if (targetFloor != kFloors.end() && targetFloor->second > floor->second)
                breach(rel, line, "includes \"" + m[1].str() + "\" of the " + targetTop + " floor, above the " + top +
                                      " floor");
            if (logic && inUiFolder(target))
                breach(rel, line, "a logic file includes \"" + m[1].str() + "\" of a ui/ folder");
        }
    }
    std::printf("%zu files, %d includes read, %d breaches\n", files.size(), includes, breaches);
    return breaches == 0 ? 0 : 1;
}
