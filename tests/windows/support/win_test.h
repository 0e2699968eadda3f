#pragma once

// A small test runner for the programs that run under Wine: standard C++ only, one process
// per program, a named line per case and the closing line "N passed, N failed".

#include <cstdio>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

namespace wintest {

struct Case
{
    const char *name;
    void (*run)();
};

inline std::vector<Case> &cases()
{
    static std::vector<Case> list;
    return list;
}

struct Registrar
{
    Registrar(const char *name, void (*run)()) { cases().push_back({name, run}); }
};

// Ends the current case after a failed REQUIRE.
struct Abort
{};

inline int &failedChecks()
{
    static int count = 0;
    return count;
}

inline bool check(bool ok, const char *expression, const char *file, int line)
{
    if (!ok) {
        ++failedChecks();
        std::printf("  %s:%d: CHECK(%s) failed\n", file, line, expression);
    }
    return ok;
}

template<typename T>
std::string show(const T &value)
{
    std::ostringstream out;
    if constexpr (std::is_convertible_v<T, std::string_view>)
        out << '"' << std::string_view(value) << '"';
    else
        out << value;
    return out.str();
}

template<typename A, typename B>
bool checkEqual(const A &actual, const B &expected, const char *actualText, const char *expectedText, const char *file,
                int line)
{
    const bool ok = actual == expected;
    if (!ok) {
        ++failedChecks();
        std::printf("  %s:%d: %s == %s failed\n    actual:   %s\n    expected: %s\n", file, line, actualText,
                    expectedText, show(actual).c_str(), show(expected).c_str());
    }
    return ok;
}

// Runs every case (or those named on the command line) and prints the closing line.
inline int runAll(int argc, char **argv)
{
    int passed = 0;
    int failed = 0;
    for (const Case &testCase : cases()) {
        if (argc > 1) {
            bool wanted = false;
            for (int i = 1; i < argc; ++i)
                wanted = wanted || std::string(argv[i]) == testCase.name;
            if (!wanted)
                continue;
        }
        const int before = failedChecks();
        try {
            testCase.run();
        } catch (const Abort &) {
        } catch (const std::exception &error) {
            ++failedChecks();
            std::printf("  unexpected exception: %s\n", error.what());
        } catch (...) {
            ++failedChecks();
            std::printf("  unexpected exception\n");
        }
        const bool ok = failedChecks() == before;
        std::printf("%s %s\n", ok ? "PASS" : "FAIL", testCase.name);
        std::fflush(stdout);
        (ok ? passed : failed)++;
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    std::fflush(stdout);
    return failed == 0 && passed > 0 ? 0 : 1;
}

} // namespace wintest

#define TEST_CASE(name)                                             \
    static void name();                                             \
    static const wintest::Registrar name##_registrar(#name, &name); \
    static void name()

#define CHECK(condition) wintest::check(static_cast<bool>(condition), #condition, __FILE__, __LINE__)
#define CHECK_EQ(actual, expected) wintest::checkEqual((actual), (expected), #actual, #expected, __FILE__, __LINE__)
#define REQUIRE(condition)                                                                 \
    do {                                                                                   \
        if (!wintest::check(static_cast<bool>(condition), #condition, __FILE__, __LINE__)) \
            throw wintest::Abort{};                                                        \
    } while (false)

#define WINTEST_MAIN()                      \
    int main(int argc, char **argv)         \
    {                                       \
        return wintest::runAll(argc, argv); \
    }
