#pragma once

#include "server/db/PgConnection.h"
#include "support/TempFolder.h"

#include <sys/socket.h>
#include <netinet/in.h>
#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <glob.h>
#include <memory>
#include <stdexcept>
#include <string>

namespace testing_support {

// A private PostgreSQL server for one test program: a fresh cluster in a temporary folder on
// a free loopback port, started at first use and stopped and removed when the program ends.
// Each test takes a database of its own. Run as nobody when the tests run as root, since
// the server refuses root.
class PostgresInstance {
public:
    static PostgresInstance& Shared()
    {
        static PostgresInstance instance;
        return instance;
    }

    // A new, empty database; its postgresql:// URL.
    std::string CreateDatabase()
    {
        const std::string name = "t" + std::to_string(getpid()) + "_" + std::to_string(++mCount);
        Admin("CREATE DATABASE " + name);
        return Url(name);
    }

    void DropDatabase(const std::string& url)
    {
        Admin("DROP DATABASE IF EXISTS " + url.substr(url.rfind('/') + 1) + " WITH (FORCE)");
    }

    std::string Url(const std::string& database) const
    {
        return "postgresql://postgres@127.0.0.1:" + std::to_string(mPort) + "/" + database;
    }

    PostgresInstance(const PostgresInstance&) = delete;
    PostgresInstance& operator=(const PostgresInstance&) = delete;

    ~PostgresInstance()
    {
        Run(Tool("pg_ctl") + " -D " + Data() + " -m immediate -w stop > /dev/null 2>&1");
    }

private:
    PostgresInstance()
    {
        const std::string user = geteuid() == 0 ? "nobody" : "";
        if (!user.empty()) {
            const passwd* entry = getpwnam(user.c_str());
            if (entry == nullptr || chown(mDir.Path().c_str(), entry->pw_uid, entry->pw_gid) != 0) {
                throw std::runtime_error("cannot hand the PostgreSQL folder to " + user);
            }
            mAs = "runuser -u " + user + " -- ";
        }
        mPort = FreePort();
        if (!Run(Tool("initdb") + " -D " + Data() + " -A trust -U postgres -E UTF8 --no-sync > "
                + Log("initdb") + " 2>&1")) {
            throw std::runtime_error("initdb failed; see " + Log("initdb"));
        }
        const std::string options = "-p " + std::to_string(mPort) + " -k " + mDir.Path().string()
            + " -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off"
              " -c full_page_writes=off -c max_connections=300";
        if (!Run(Tool("pg_ctl") + " -D " + Data() + " -o '" + options + "' -l " + Log("server") + " -w start > "
                + Log("pg_ctl") + " 2>&1")) {
            throw std::runtime_error("PostgreSQL did not start; see " + Log("server"));
        }
        mAdmin = std::make_unique<parkfuse::server::PgConnection>(Url("postgres"));
    }

    static std::string Tool(const std::string& name)
    {
        glob_t found{};
        std::string path = name;
        if (glob(("/usr/lib/postgresql/*/bin/" + name).c_str(), 0, nullptr, &found) == 0 && found.gl_pathc > 0) {
            path = found.gl_pathv[found.gl_pathc - 1];
        }
        globfree(&found);
        return path;
    }

    static int FreePort()
    {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0
            || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            throw std::runtime_error("no free port");
        }
        close(fd);
        return ntohs(address.sin_port);
    }

    bool Run(const std::string& command) const { return std::system((mAs + command).c_str()) == 0; }
    std::string Data() const { return (mDir.Path() / "data").string(); }
    std::string Log(const std::string& name) const { return (mDir.Path() / (name + ".log")).string(); }

    void Admin(const std::string& sql)
    {
        mAdmin->Exec(sql.c_str());
    }

    TempFolder mDir;
    std::string mAs;
    int mPort = 0;
    std::atomic<int> mCount{0};
    std::unique_ptr<parkfuse::server::PgConnection> mAdmin;
};

} // namespace testing_support
