/*
 * Starts the TAVIK_HEADLESS program as a child process and gathers what a test needs to judge it.
 * Roms and captured output share one folder, created when a path in it is first asked for. A run
 * sends the child's output streams to files, waits for the child to end and only then reads them
 * back, so no pipe has to be drained meanwhile.
 */
#include "tests/tools/headless/run_headless.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// One folder per test process, so that tests running in parallel never share a file.
class TemporaryFolder {
  public:
    TemporaryFolder() {
        std::string pattern = testing::TempDir() + "tavik-headless-XXXXXX";
        // mkdtemp replaces the six X's in place, so afterwards `pattern` holds the real folder
        // name.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

const std::filesystem::path& folder() {
    static TemporaryFolder temporary;
    return temporary.path();
}

// A file that cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

std::string temporaryPath(const std::string& name) {
    return (folder() / name).string();
}

std::string writeRom(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = temporaryPath(name);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

HeadlessRun runHeadless(const std::vector<std::string>& arguments, const char* outputPath) {
    // Numbers the capture files, out0 and err0 for the first run, so a later run leaves earlier
    // ones intact.
    static int runs = 0;
    const std::string outPath = temporaryPath("out" + std::to_string(runs));
    const std::string errPath = temporaryPath("err" + std::to_string(runs));
    ++runs;

    std::vector<std::string> words{TAVIK_HEADLESS};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of `words`, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO,
                                     outputPath != nullptr ? outputPath : outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);

    HeadlessRun run;
    int status = 0;
    // A failed spawn or a child ended by a signal leaves exitCode at -1.
    if (spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
    }
    run.out = outputPath != nullptr ? std::string() : readFile(outPath);
    run.err = readFile(errPath);
    return run;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // A final line end adds no empty entry: "a\n\nb\n" gives "a", "" and "b", and empty text gives
    // no lines.
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}
