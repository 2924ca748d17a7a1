#pragma once

#include "server/db/PgConnection.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace testing_support {

// The PostgreSQL server the tests of a program share, each test taking a database of its
// own. Under ctest one server serves the whole run (started and stopped by fixture tests in
// build/test/postgres, or where PARKFUSE_TEST_POSTGRES says); a test program run alone
// starts its own at first use and removes it when it ends.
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
        mAdmin.reset();
        if (mOwned) {
            Script("stop");
        }
    }

private:
    PostgresInstance()
    {
        const char* named = std::getenv("PARKFUSE_TEST_POSTGRES");
        const std::filesystem::path shared = named != nullptr && *named != '\0'
            ? std::filesystem::path(named)
            : std::filesystem::path(PARKFUSE_BIN_DIR) / ".." / "postgres";
        if (std::filesystem::exists(shared / "port")) {
            mDir = shared;
        } else {
            std::string pattern = (std::filesystem::temp_directory_path() / "parkfuse-pg-XXXXXX").string();
            if (mkdtemp(pattern.data()) == nullptr) {
                throw std::runtime_error("no temporary folder for PostgreSQL");
            }
            mDir = pattern;
            mOwned = true;
            if (!Script("start")) {
                Script("stop");
                throw std::runtime_error("PostgreSQL did not start");
            }
        }
        std::ifstream port(mDir / "port");
        if (!(port >> mPort)) {
            throw std::runtime_error("no PostgreSQL server in " + mDir.string());
        }
        mAdmin = std::make_unique<parkfuse::server::PgConnection>(Url("postgres"));
    }

    bool Script(const std::string& command) const
    {
        const std::string line = "bash '" PARKFUSE_SOURCE_DIR "/tests/support/postgres-instance.sh' " + command + " '"
            + mDir.string() + "'";
        return std::system(line.c_str()) == 0;
    }

    void Admin(const std::string& sql) { mAdmin->Exec(sql.c_str()); }

    std::filesystem::path mDir;
    bool mOwned = false;
    int mPort = 0;
    std::atomic<int> mCount{0};
    std::unique_ptr<parkfuse::server::PgConnection> mAdmin;
};

} // namespace testing_support
