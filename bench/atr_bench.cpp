// Measures the command-line converter on generated attribute files against the least any safe,
// durable rewrite costs, its peak memory on a small and a large file, a file of the large one's
// size that is one line (time and memory beside the large file), the same for many small files
// and, given the GUI benchmark, the desktop program on the same file.
// Usage:
//   brelvo_bench BRELVO_CONVERT [MEGABYTES] [FOLDER] [BRELVO_GUI_BENCH]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// Floor runs and conversions of the large file, in turns.
constexpr int kPairs = 7;

struct Measurement {
    double seconds;
    long peakKilobytes;
};

// Each run starts with no dirty pages waiting, so that one run's writes (or the fresh copy of
// its input) do not slow the next.
Measurement Run(const std::vector<std::string>& command) {
    sync();
    std::vector<char*> argv;
    for (const auto& part : command) {
        argv.push_back(const_cast<char*>(part.c_str()));
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "command failed: %s\n", command[0].c_str());
        std::exit(1);
    }
    return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss};
}

// Realistic material blocks of 5 to 12 lines, mostly CR LF, some LF, some with option lines;
// or, as one line, the same with blanks for line ends (a file saved without them).
void Generate(const std::string& path, std::uint64_t bytes, bool oneLine = false) {
    std::ofstream out(path, std::ios::binary);
    std::mt19937 random(42);
    std::uint64_t written = 0;
    std::string block;
    for (int n = 0; written < bytes; ++n) {
        const char* eol = oneLine ? " " : random() % 10 == 0 ? "\n" : "\r\n";
        block = "material mat_" + std::to_string(n) + eol;
        const int lines = 3 + static_cast<int>(random() % 8);
        for (int i = 0; i < lines; ++i) {
            switch (random() % 6) {
                case 0:
                    block += "\tspc ( 0.800 0.800 0.800 )";
                    break;
                case 1:
                    block += "\topt ( smooth 1 )";
                    break;
                case 2:
                    block += "\tdif ( 0.640 0.512 0.333 )";
                    break;
                case 3:
                    block += "\ttex ( \"textures/mat_" + std::to_string(n) + ".png\" )";
                    break;
                default:
                    block += "\tamb ( 0.100 0.100 0.100 )";
                    break;
            }
            block += eol;
        }
        block += "}";
        block += eol;
        out << block;
        written += block.size();
    }
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string Listed(const std::vector<double>& values) {
    std::string text;
    for (const double value : values) {
        char number[16];
        std::snprintf(number, sizeof number, " %.3f", value);
        text += number;
    }
    return text;
}

// What any safe, durable in-place rewrite costs at least: the file's bytes and padding to the
// output's size written to a new file, flushed to the disk, renamed over the file.
std::string FloorCommand(const std::string& file, const std::string& pad, const std::string& temporary) {
    return "cat '" + file + "' '" + pad + "' > '" + temporary + "' && sync '" + temporary + "' && mv '" +
           temporary + "' '" + file + "'";
}

void WritePad(const std::string& path, std::uint64_t bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string zeros(1 << 20, '\0');
    for (std::uint64_t left = bytes; left > 0;) {
        const auto n = std::min<std::uint64_t>(left, zeros.size());
        out.write(zeros.data(), static_cast<std::streamsize>(n));
        left -= n;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s BRELVO_CONVERT [MEGABYTES] [FOLDER] [BRELVO_GUI_BENCH]\n", argv[0]);
        return 2;
    }
    const std::string convert = std::filesystem::absolute(argv[1]).string();
    const std::uint64_t megabytes = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 200;
    const std::string base = argc > 3 ? argv[3] : std::filesystem::temp_directory_path().string();
    const std::string folder = base + "/brelvo-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/many");
    const std::string source = folder + "/source.atr";
    const std::string work = folder + "/work.atr";
    const std::string small = folder + "/small.atr";
    const std::string pad = folder + "/pad";
    const std::string temporary = folder + "/floor.tmp";

    Generate(source, megabytes * 1000 * 1000);
    Generate(small, megabytes * 100 * 1000);
    const auto inputBytes = std::filesystem::file_size(source);
    std::filesystem::copy_file(source, work, std::filesystem::copy_options::overwrite_existing);
    Run({convert, work});
    const auto outputBytes = std::filesystem::file_size(work);
    WritePad(pad, outputBytes - inputBytes);

    // Pairs of one floor run and one conversion, each of a fresh copy of the file, so that both
    // see the disk in the same moods; which goes first changes from pair to pair, and the first
    // pair only warms up.
    std::vector<double> convertTimes;
    std::vector<double> floorTimes;
    std::vector<double> ratios;
    long peakLarge = 0;
    for (int pair = -1; pair < kPairs; ++pair) {
        double floorSeconds = 0;
        double convertSeconds = 0;
        for (const bool floorTurn : {pair % 2 == 0, pair % 2 != 0}) {
            std::filesystem::copy_file(source, work, std::filesystem::copy_options::overwrite_existing);
            if (floorTurn) {
                floorSeconds = Run({"/bin/sh", "-c", FloorCommand(work, pad, temporary)}).seconds;
            } else {
                const auto converted = Run({convert, work});
                convertSeconds = converted.seconds;
                peakLarge = std::max(peakLarge, converted.peakKilobytes);
            }
        }
        if (pair >= 0) {
            floorTimes.push_back(floorSeconds);
            convertTimes.push_back(convertSeconds);
            ratios.push_back(convertSeconds / floorSeconds);
        }
    }
    const auto smallRun = Run({convert, small});

    // The same size in one line, in turns with the large file.
    constexpr int kLinePairs = 3;
    const std::string oneLine = folder + "/one-line.atr";
    const std::string oneLineWork = folder + "/one-line-work.atr";
    Generate(oneLine, megabytes * 1000 * 1000, true);
    std::vector<double> oneLineTimes;
    std::vector<double> oneLineRatios;
    long peakOneLine = 0;
    for (int pair = 0; pair < kLinePairs; ++pair) {
        std::filesystem::copy_file(source, work, std::filesystem::copy_options::overwrite_existing);
        const double normalSeconds = Run({convert, work}).seconds;
        std::filesystem::copy_file(oneLine, oneLineWork, std::filesystem::copy_options::overwrite_existing);
        const auto converted = Run({convert, oneLineWork});
        oneLineTimes.push_back(converted.seconds);
        oneLineRatios.push_back(converted.seconds / normalSeconds);
        peakOneLine = std::max(peakOneLine, converted.peakKilobytes);
    }

    // Many small files: 1,000 of 10 KB, converted by one run against the floor for each.
    constexpr int kFiles = 1000;
    const std::string one = folder + "/one.atr";
    Generate(one, 10 * 1000);
    std::filesystem::copy_file(one, folder + "/one-converted.atr");
    Run({convert, folder + "/one-converted.atr"});
    WritePad(pad,
             std::filesystem::file_size(folder + "/one-converted.atr") - std::filesystem::file_size(one));
    std::vector<std::string> files;
    for (int i = 0; i < kFiles; ++i) {
        files.push_back(folder + "/many/f" + std::to_string(i) + ".atr");
    }
    const auto refill = [&] {
        for (const auto& file : files) {
            std::filesystem::copy_file(one, file, std::filesystem::copy_options::overwrite_existing);
        }
    };
    std::vector<double> manyConvert;
    std::vector<double> manyFloor;
    for (int round = 0; round < 3; ++round) {
        refill();
        ::sync();
        std::string loop =
            "for f in '" + folder + "'/many/*.atr; do " + FloorCommand("$f", pad, temporary) + "; done";
        // The shell's quotes around "$f" must stay double: FloorCommand quotes with single ones.
        for (std::size_t at = loop.find("'$f'"); at != std::string::npos; at = loop.find("'$f'")) {
            loop.replace(at, 4, "\"$f\"");
        }
        manyFloor.push_back(Run({"/bin/sh", "-c", loop}).seconds / kFiles);
        refill();
        ::sync();
        std::vector<std::string> command = {convert};
        command.insert(command.end(), files.begin(), files.end());
        manyConvert.push_back(Run(command).seconds / kFiles);
    }

    const double inputMB = static_cast<double>(inputBytes) / 1e6;
    const double outputMB = static_cast<double>(outputBytes) / 1e6;
    const double convertSeconds = Median(convertTimes);
    const double floorSeconds = Median(floorTimes);
    std::printf("input %.0f MB, output %.0f MB, %d interleaved pairs after one to warm up\n", inputMB,
                outputMB, kPairs);
    std::printf("%-40s %8.2f x  (pairs %.2f to %.2f)\n", "brelvo-convert / floor, median of pairs",
                Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    std::printf("%-40s %8.3f s\n", "floor: cat + pad, sync, mv, median", floorSeconds);
    std::printf("%-40s %8.3f s %8.0f MB/s\n", "brelvo-convert, median", convertSeconds,
                inputMB / convertSeconds);
    std::printf("%-40s %s\n", "  each floor run, s", Listed(floorTimes).c_str());
    std::printf("%-40s %s\n", "  each conversion, s", Listed(convertTimes).c_str());
    std::printf("%-40s %s\n", "  each pair's ratio", Listed(ratios).c_str());
    std::printf("%-40s %8.1f MB\n", ("peak memory, " + std::to_string(megabytes / 10) + " MB input").c_str(),
                static_cast<double>(smallRun.peakKilobytes) / 1024);
    std::printf("%-40s %8.1f MB\n", ("peak memory, " + std::to_string(megabytes) + " MB input").c_str(),
                static_cast<double>(peakLarge) / 1024);
    std::printf("one line of %.0f MB, %d pairs with the file above:\n",
                static_cast<double>(std::filesystem::file_size(oneLine)) / 1e6, kLinePairs);
    std::printf("%-40s %8.3f s\n", "brelvo-convert, median", Median(oneLineTimes));
    std::printf("%-40s %8.2f x\n", "  / the file above, median of pairs", Median(oneLineRatios));
    std::printf("%-40s %8.1f MB\n", "peak memory", static_cast<double>(peakOneLine) / 1024);
    std::printf("%d files of 10 KB, median of 3 runs, per file:\n", kFiles);
    std::printf("%-40s %8.2f ms\n", "floor: cat + pad, sync, mv", Median(manyFloor) * 1000);
    std::printf("%-40s %8.2f ms\n", "brelvo-convert, one run for all", Median(manyConvert) * 1000);
    std::printf("%-40s %8.2f x\n", "brelvo-convert / floor", Median(manyConvert) / Median(manyFloor));
    if (argc > 4) {
        // The desktop program's run through its real progress window, on the offscreen platform.
        const std::string gui = std::filesystem::absolute(argv[4]).string();
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        std::fflush(stdout);
        const std::string command = "'" + gui + "' '" + convert + "' '" + source + "' 2> /dev/null";
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "GUI benchmark failed\n");
        }
    }
    std::filesystem::remove_all(folder);
    return 0;
}
