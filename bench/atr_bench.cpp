// Measures the command-line converter on generated attribute files against the least any safe,
// durable rewrite costs, its peak memory on a small and a large file, a file of the large one's
// size that is one line (time and memory beside the large file), many small files against two
// floors (each file made durable on its own, and all of them made durable together), the cost
// per file as the folder grows and, given the GUI benchmark, the desktop program on the large
// file. With --many only the small files are measured.
// Usage:
//   brelvo_bench [--many] BRELVO_CONVERT [MEGABYTES] [FOLDER] [BRELVO_GUI_BENCH]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// Floor runs and conversions of the large file, in turns.
constexpr int kPairs = 7;

struct Measurement {
    double seconds;
    long peakKilobytes;
    // What is left of the time besides these is waiting, mostly for the disk.
    double userSeconds;
    double systemSeconds;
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
    const auto cpu = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss, cpu(usage.ru_utime),
            cpu(usage.ru_stime)};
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

[[noreturn]] void Fail(const char* what, const std::string& path) {
    std::fprintf(stderr, "%s %s: %s\n", what, path.c_str(), std::strerror(errno));
    std::exit(1);
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The large file against the floor, the peak memory of a small and the large file, and the
// one-line file in turns with the large one. Returns the large file, for the desktop program.
std::string MeasureLargeFile(const std::string& convert, std::uint64_t megabytes, const std::string& folder) {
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
    std::fflush(stdout);
    return source;
}

// Small files alone in a folder of their own, so that the folder's size is the count.
struct SmallFiles {
    std::string folder;
    std::vector<std::string> names;
};

SmallFiles MakeSmallFiles(const std::string& base, int count) {
    SmallFiles set{base + "/many-" + std::to_string(count), {}};
    std::filesystem::create_directories(set.folder);
    for (int i = 0; i < count; ++i) {
        set.names.push_back(set.folder + "/f" + std::to_string(i) + ".atr");
    }
    return set;
}

// Every file back to its unconverted content before each measured run.
void Refill(const SmallFiles& set, const std::string& original) {
    for (const auto& name : set.names) {
        std::filesystem::copy_file(original, name, std::filesystem::copy_options::overwrite_existing);
    }
}

// Reads FILE (a converter must) and writes CONTENT to a new file beside it, returned still open.
int WriteBeside(const std::string& file, const std::string& content, std::vector<char>& buffer) {
    const int in = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        Fail("open", file);
    }
    for (ssize_t got = 1; got > 0;) {
        got = read(in, buffer.data(), buffer.size());
        if (got < 0) {
            Fail("read", file);
        }
    }
    close(in);
    const std::string beside = file + ".new";
    const int out = open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        Fail("create", beside);
    }
    for (std::size_t done = 0; done < content.size();) {
        const ssize_t put = write(out, content.data() + done, content.size() - done);
        if (put < 0) {
            Fail("write", beside);
        }
        done += static_cast<std::size_t>(put);
    }
    return out;
}

void RenameOver(const std::string& file) {
    if (rename((file + ".new").c_str(), file.c_str()) != 0) {
        Fail("rename", file);
    }
}

// The least a converter that makes each file durable on its own pays: per file its new content
// in a new file beside it, flushed, renamed over it, the folder flushed. Seconds per file.
double PerFileFloor(const SmallFiles& set, const std::string& content) {
    std::vector<char> buffer(1 << 16);
    ::sync();
    const auto start = std::chrono::steady_clock::now();
    const int folder = open(set.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        Fail("open", set.folder);
    }
    for (const auto& name : set.names) {
        const int out = WriteBeside(name, content, buffer);
        if (fsync(out) != 0) {
            Fail("fsync", name);
        }
        close(out);
        RenameOver(name);
        if (fsync(folder) != 0) {
            Fail("fsync", set.folder);
        }
    }
    close(folder);
    return SecondsSince(start) / static_cast<double>(set.names.size());
}

// The least a converter that makes a whole group durable at once pays, after git's batched
// flush: every new file written, then the write-back of all of them started and waited for, then
// one fsync, whose journal commit and disk cache flush carry them all (ext4 has one journal for
// the file system), and only then the renames and one flush of the folder. git starts each
// file's write-back as soon as it is written and waits for it; started once all are written, the
// disk takes them in fewer, larger writes, as fast as a syncfs on a quiet machine and without
// waiting for other programs' data on a busy one. Seconds per file.
double BatchedFloor(const SmallFiles& set, const std::string& content) {
    std::vector<char> buffer(1 << 16);
    std::vector<int> written;
    ::sync();
    const auto start = std::chrono::steady_clock::now();
    for (const auto& name : set.names) {
        written.push_back(WriteBeside(name, content, buffer));
    }
    for (const unsigned int flags :
         {unsigned{SYNC_FILE_RANGE_WRITE},
          unsigned{SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER}}) {
        for (const int out : written) {
            if (sync_file_range(out, 0, 0, flags) != 0) {
                Fail("sync_file_range", set.folder);
            }
        }
    }
    if (fsync(written.back()) != 0) {
        Fail("fsync", set.names.back());
    }
    for (const int out : written) {
        close(out);
    }
    for (const auto& name : set.names) {
        RenameOver(name);
    }
    const int folder = open(set.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || fsync(folder) != 0) {
        Fail("fsync", set.folder);
    }
    close(folder);
    return SecondsSince(start) / static_cast<double>(set.names.size());
}

// One run of the converter over all the files, its times per file.
Measurement ConvertAll(const std::string& convert, const SmallFiles& set) {
    std::vector<std::string> command = {convert};
    command.insert(command.end(), set.names.begin(), set.names.end());
    const auto run = Run(command);
    const auto files = static_cast<double>(set.names.size());
    return {run.seconds / files, run.peakKilobytes, run.userSeconds / files, run.systemSeconds / files};
}

double Least(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

double Most(const std::vector<double>& values) {
    return *std::max_element(values.begin(), values.end());
}

// 1,000 files of 10 KB converted by one run against both floors in the same rounds, then the
// cost per file of one run over folders of 500, 2,000 and 6,000 such files.
void MeasureManyFiles(const std::string& convert, const std::string& folder) {
    const std::string one = folder + "/one.atr";
    const std::string oneConverted = folder + "/one-converted.atr";
    Generate(one, 10 * 1000);
    std::filesystem::copy_file(one, oneConverted, std::filesystem::copy_options::overwrite_existing);
    Run({convert, oneConverted});
    const std::string content = ReadAll(oneConverted);

    // Each round runs the two floors and the converter in an order that turns from round to
    // round, each on fresh copies; the first round only warms up.
    constexpr int kFiles = 1000;
    constexpr int kRounds = 7;
    const SmallFiles thousand = MakeSmallFiles(folder, kFiles);
    std::vector<double> perFile;
    std::vector<double> batched;
    std::vector<double> converter;
    std::vector<double> converterUser;
    std::vector<double> converterSystem;
    std::vector<double> toPerFile;
    std::vector<double> toBatched;
    for (int round = -1; round < kRounds; ++round) {
        std::array<double, 3> seconds{};
        double user = 0;
        double system = 0;
        for (int turn = 0; turn < 3; ++turn) {
            const int which = (round + 3 + turn) % 3;
            Refill(thousand, one);
            if (which == 0) {
                seconds[0] = PerFileFloor(thousand, content);
            } else if (which == 1) {
                seconds[1] = BatchedFloor(thousand, content);
            } else {
                const auto run = ConvertAll(convert, thousand);
                seconds[2] = run.seconds;
                user = run.userSeconds;
                system = run.systemSeconds;
            }
        }
        if (round >= 0) {
            perFile.push_back(seconds[0] * 1000);
            batched.push_back(seconds[1] * 1000);
            converter.push_back(seconds[2] * 1000);
            converterUser.push_back(user * 1000);
            converterSystem.push_back(system * 1000);
            toPerFile.push_back(seconds[2] / seconds[0]);
            toBatched.push_back(seconds[2] / seconds[1]);
        }
    }
    std::printf("%d files of 10 KB (%zu bytes converted), %d rounds after one to warm up, per file:\n",
                kFiles, content.size(), kRounds);
    std::printf("%-40s %8.2f ms\n", "floor, each file durable on its own", Median(perFile));
    std::printf("%-40s %8.2f ms\n", "floor, all durable at once (batched)", Median(batched));
    std::printf("%-40s %8.2f ms\n", "brelvo-convert, one run for all", Median(converter));
    std::printf("%-40s %8.2f ms / %.2f ms\n", "  of it CPU, user / system", Median(converterUser),
                Median(converterSystem));
    std::printf("%-40s %8.2f x  (rounds %.2f to %.2f)\n", "  / per-file floor, median of rounds",
                Median(toPerFile), Least(toPerFile), Most(toPerFile));
    std::printf("%-40s %8.2f x  (rounds %.2f to %.2f)\n", "  / batched floor, median of rounds",
                Median(toBatched), Least(toBatched), Most(toBatched));
    std::printf("%-40s %s\n", "  each per-file floor, ms", Listed(perFile).c_str());
    std::printf("%-40s %s\n", "  each batched floor, ms", Listed(batched).c_str());
    std::printf("%-40s %s\n", "  each conversion, ms", Listed(converter).c_str());
    std::fflush(stdout);

    // Every round visits the three folders, in an order that turns, so that the ratio between the
    // largest and the smallest is taken within one round; the batched floor beside each shows
    // what the file system itself adds as the folder grows. Other programs' writes only ever add
    // time, so the ratio of the fastest runs is given too: on a busy disk it is the steadier one.
    constexpr std::array<int, 3> kCounts = {500, 2000, 6000};
    constexpr int kScaleRounds = 5;
    std::vector<SmallFiles> sets;
    for (const int count : kCounts) {
        sets.push_back(MakeSmallFiles(folder, count));
    }
    std::array<std::vector<double>, kCounts.size()> scaleConvert;
    std::array<std::vector<double>, kCounts.size()> scaleFloor;
    std::vector<double> growth;
    std::vector<double> floorGrowth;
    for (int round = 0; round < kScaleRounds; ++round) {
        std::array<double, kCounts.size()> convertSeconds{};
        std::array<double, kCounts.size()> floorSeconds{};
        for (std::size_t turn = 0; turn < kCounts.size(); ++turn) {
            const std::size_t at = (static_cast<std::size_t>(round) + turn) % kCounts.size();
            for (const bool floorTurn : {round % 2 == 0, round % 2 != 0}) {
                Refill(sets[at], one);
                if (floorTurn) {
                    floorSeconds[at] = BatchedFloor(sets[at], content);
                } else {
                    convertSeconds[at] = ConvertAll(convert, sets[at]).seconds;
                }
            }
            scaleConvert[at].push_back(convertSeconds[at] * 1000);
            scaleFloor[at].push_back(floorSeconds[at] * 1000);
        }
        growth.push_back(convertSeconds.back() / convertSeconds.front());
        floorGrowth.push_back(floorSeconds.back() / floorSeconds.front());
    }
    std::printf("one folder of N files of 10 KB, one run for all, median of %d rounds, per file:\n",
                kScaleRounds);
    std::printf("%-40s", "files in the folder");
    for (const int count : kCounts) {
        std::printf(" %8d", count);
    }
    std::printf(" %8d/%d\n", kCounts.back(), kCounts.front());
    std::printf("%-40s", "brelvo-convert, ms");
    for (const auto& times : scaleConvert) {
        std::printf(" %8.2f", Median(times));
    }
    std::printf(" %8.2f x  (rounds %.2f to %.2f; fastest runs %.2f)\n", Median(growth), Least(growth),
                Most(growth), Least(scaleConvert.back()) / Least(scaleConvert.front()));
    std::printf("%-40s", "floor, all durable at once (batched), ms");
    for (const auto& times : scaleFloor) {
        std::printf(" %8.2f", Median(times));
    }
    std::printf(" %8.2f x\n", Median(floorGrowth));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const bool manyOnly = argc > 1 && std::string(argv[1]) == "--many";
    if (manyOnly) {
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: brelvo_bench [--many] BRELVO_CONVERT [MEGABYTES] [FOLDER] [BRELVO_GUI_BENCH]\n");
        return 2;
    }
    const std::string convert = std::filesystem::absolute(argv[1]).string();
    const std::uint64_t megabytes = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 200;
    const std::string base = argc > 3 ? argv[3] : std::filesystem::temp_directory_path().string();
    const std::string folder = base + "/brelvo-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    // The batched floor holds every new file of the largest folder open until its flush.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    std::string large;
    if (!manyOnly) {
        large = MeasureLargeFile(convert, megabytes, folder);
    }
    MeasureManyFiles(convert, folder);
    if (!manyOnly && argc > 4) {
        // The desktop program's run through its real progress window, on the offscreen platform.
        const std::string gui = std::filesystem::absolute(argv[4]).string();
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        std::fflush(stdout);
        const std::string command = "'" + gui + "' '" + convert + "' '" + large + "' 2> /dev/null";
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "GUI benchmark failed\n");
        }
    }
    std::filesystem::remove_all(folder);
    return 0;
}
