// Runs glpsol (package glpk-utils), the peer of the differential tests, and
// the other peers the same way.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace pv::testing {

// A peer program with the given arguments, started without a shell, its
// screen output sent to /dev/null. Its exit code, or -1 when it could not be run.
inline int RunPeer(const std::string& program, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& word : arguments)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned =
        posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

inline int RunGlpsol(std::vector<std::string> arguments) {
    return RunPeer("glpsol", std::move(arguments));
}

// The "s bas rows columns primal dual objective" line of a solution that
// glpsol wrote with -w: primal and dual status letters ('f' feasible, 'n' no
// feasible solution, ...) and the objective value. found is false without it.
struct GlpsolVerdict {
    bool found = false;
    char primal = 0;
    char dual = 0;
    double objective = 0;
};

inline GlpsolVerdict ReadGlpsolSolution(const std::string& path) {
    GlpsolVerdict verdict;
    std::ifstream solution(path);
    for (std::string line; std::getline(solution, line);) {
        if (line.rfind("s bas ", 0) != 0) continue;
        std::istringstream fields(line.substr(6));
        int rows = 0, columns = 0;
        fields >> rows >> columns >> verdict.primal >> verdict.dual >> verdict.objective;
        verdict.found = true;
    }
    return verdict;
}

enum class Status { Optimal, Infeasible, Unbounded, Unknown };

inline const char* StatusName(Status status) {
    switch (status) {
        case Status::Optimal:
            return "optimal";
        case Status::Infeasible:
            return "infeasible";
        case Status::Unbounded:
            return "unbounded";
        default:
            return "unknown";
    }
}

struct Outcome {
    Status status = Status::Unknown;
    double objective = 0;
};

// The status and objective a solution's verdict says; Unknown where its
// letters name none of the three.
inline Outcome OutcomeOf(const GlpsolVerdict& verdict) {
    Outcome outcome;
    outcome.objective = verdict.objective;
    if (verdict.primal == 'f' && verdict.dual == 'f') outcome.status = Status::Optimal;
    if (verdict.primal == 'n') outcome.status = Status::Infeasible;
    if (verdict.primal == 'f' && verdict.dual == 'n') outcome.status = Status::Unbounded;
    return outcome;
}

}  // namespace pv::testing
