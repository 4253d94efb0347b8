#pragma once

// A real NTP server for tests: chronyd serving this machine's clock on 127.0.0.1 at a free
// high port, run as a child process that never touches the system clock. Tests skip when
// chronyd is not installed (Debian package "chrony") or cannot serve here.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "files/temp_folder.h"
#include "framework/time/ntp_packet.h"
#include "net/local_responders.h"
#include "platform/net/udp.h"

extern char** environ;

namespace time_test {

class ChronyServer {
  public:
    // Where chronyd is, if anywhere: $VANTOR_CHRONYD when set, else the search path and then
    // the usual sbin folders that a non-root search path may lack.
    static std::optional<std::filesystem::path> Find() {
        if (const char* given = std::getenv("VANTOR_CHRONYD")) {
            if (::access(given, X_OK) == 0) return std::filesystem::path(given);
            return std::nullopt;
        }
        std::vector<std::filesystem::path> folders;
        if (const char* path = std::getenv("PATH")) {
            std::stringstream list(path);
            for (std::string folder; std::getline(list, folder, ':');)
                if (!folder.empty()) folders.emplace_back(folder);
        }
        for (const char* folder : {"/usr/sbin", "/sbin", "/usr/local/sbin"}) folders.emplace_back(folder);
        for (const auto& folder : folders) {
            const auto candidate = folder / "chronyd";
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        return std::nullopt;
    }

    ChronyServer() = default;
    ChronyServer(const ChronyServer&) = delete;
    ChronyServer& operator=(const ChronyServer&) = delete;
    ~ChronyServer() { Stop(); }

    // Starts chronyd and waits until it answers as a synchronised server. On failure says why
    // in `problem` (with chronyd's own output) and returns false.
    bool Start(const std::filesystem::path& chronyd) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            port_ = FreeUdpPort();  // another process may take it before chronyd binds it: retried
            if (Spawn(chronyd) && WaitUntilServing()) return true;
            Stop();
        }
        return false;
    }

    // SIGTERM, then SIGKILL if it lingers; waits for the process to end.
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        pid_ = -1;
    }

    uint16_t port() const { return port_; }
    const std::string& problem() const { return problem_; }

  private:
    static uint16_t FreeUdpPort() {
        uint16_t port = 0;
        const int fd = net_test::BindLoopback(SOCK_DGRAM, port);
        ::close(fd);
        return port;
    }

    bool Spawn(const std::filesystem::path& chronyd) {
        const auto config = folder_ / "chrony.conf";
        {
            std::ofstream out(config);
            // Serve the local clock to loopback only; no command sockets, every file here.
            out << "port " << port_ << "\n"
                << "bindaddress 127.0.0.1\n"
                << "allow 127.0.0.1\n"
                << "local stratum 10\n"
                << "cmdport 0\n"
                << "bindcmdaddress /\n"
                << "pidfile " << (folder_ / "chronyd.pid").string() << "\n"
                << "driftfile " << (folder_ / "chrony.drift").string() << "\n";
        }
        // -x: never adjust the system clock. As root it keeps root (the files are ours); as
        // anyone else -U lets it run without root, which serving a high port needs no more of.
        std::vector<std::string> args = {chronyd.string(), "-f", config.string(), "-d", "-x"};
        if (::geteuid() == 0) {
            args.insert(args.end(), {"-u", "root"});
        } else {
            args.push_back("-U");
        }
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, Log().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            pid_ = -1;
            problem_ = "cannot start " + chronyd.string() + ": " + std::strerror(rc);
            return false;
        }
        return true;
    }

    bool WaitUntilServing() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                problem_ = "chronyd ended at start:\n" + ReadLog();
                return false;
            }
            try {
                Vantor::Time::ntp::TransmitTicks(engine::UdpExchange(
                    "127.0.0.1", port_, Vantor::Time::ntp::ClientRequest(), std::chrono::milliseconds(200)));
                return true;
            } catch (const std::exception&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));  // not serving yet
            }
        }
        problem_ = "chronyd did not answer within 10 s:\n" + ReadLog();
        return false;
    }

    std::filesystem::path Log() const { return folder_ / "chronyd.log"; }
    std::string ReadLog() const {
        std::ifstream in(Log());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    engine::test::TempFolder folder_;
    pid_t pid_ = -1;
    uint16_t port_ = 0;
    std::string problem_;
};

}  // namespace time_test
