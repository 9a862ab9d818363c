// A program the benchmark starts, owned until it has been reaped: whatever
// path leaves a measurement, the program does not outlive it.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace zuk::bench {

class ChildProcess {
public:
    // Standard input and output are /dev/null, standard error is appended to
    // errorLog; extraEnvironment (NAME=value) is put over the benchmark's own.
    ChildProcess(const std::vector<std::string>& argv, const std::string& errorLog,
                 const std::vector<std::string>& extraEnvironment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }

    // Waits for the program's own end; returns its wait status.
    int Wait();

    // Ends the program at once; its usage covers its whole life, the peak
    // resident size included.
    rusage Kill();

    // False once the program has ended on its own (it is reaped then).
    bool Running();

    // Its command line, and how it ended once it has: for error messages.
    const std::string& CommandLine() const { return commandLine_; }
    int EndStatus() const { return status_; }

private:
    rusage Reap();

    pid_t pid_ = -1;
    int status_ = 0;
    std::string commandLine_;
};

// What a wait status says, for error messages.
std::string DescribeEnd(int status);

}  // namespace zuk::bench
