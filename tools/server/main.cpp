// pelwyn-server: the local game server for development, tests and the
// offline demo.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "mesin/files.h"
#include "mesin/log.h"
#include "server/lib/server.h"

namespace {

// The handler does nothing but set this flag, as little else is allowed inside a signal handler;
// the main loop reads it between polls and ends normally.
volatile std::sig_atomic_t g_berhenti = 0;
void on_signal(int) { g_berhenti = 1; }

void bantuan() {
    std::puts(
        "usage: pelwyn-server --data DIR [--host 127.0.0.1] [--port 2000] [--state DIR] [--scenario FILE]\n"
        "\n"
        "  --data DIR       the sample data folder (pelwyn-data writes it); its map pack \"peta.pwpeta\"\n"
        "                   supplies the cells the server serves\n"
        "  --host ADDR      address to listen on (default 127.0.0.1, loopback only)\n"
        "  --port N         login server port (default 2000); map servers listen on N+1 and N+2;\n"
        "                   0 picks free ports\n"
        "  --state DIR      accounts (salted password hashes only), saved characters and boards;\n"
        "                   default: the per-user data folder's \"server\" folder\n"
        "                   ($XDG_DATA_HOME/pelwyn/server or ~/.local/share/pelwyn/server)\n"
        "  --scenario FILE  a JSON scenario that scripts the server for a test\n"
        "\n"
        "The account demo / demo exists on first start.");
}

}  // namespace

// Exit codes: 0 after --help or a normal stop, 1 when the server cannot start, 2 for a bad command
// line or scenario.
int main(int argc, char** argv) {
    server::PengaturanServer p;
    bool ada_data = false;
    std::string skenario;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option. An option that comes last without its value ends the program with code 2.
        auto nilai = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "pelwyn-server: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--data") {
            p.data = mesin::path_from_utf8(nilai());
            ada_data = true;
        } else if (a == "--host") {
            p.host = nilai();
        } else if (a == "--port") {
            std::string v = nilai();
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            // *end refuses trailing text such as "20x". The top is 65533 because the map servers
            // use N+1 and N+2, which then reach 65535.
            if (!end || *end || n < 0 || n > 65533) {
                std::fprintf(stderr, "pelwyn-server: bad port %s\n", v.c_str());
                return 2;
            }
            p.port = (int)n;
        } else if (a == "--state") {
            p.state = mesin::path_from_utf8(nilai());
        } else if (a == "--scenario") {
            skenario = nilai();
        } else if (a == "--help" || a == "-h") {
            bantuan();
            return 0;
        } else {
            std::fprintf(stderr, "pelwyn-server: unknown option %s\n", a.c_str());
            bantuan();
            return 2;
        }
    }
    if (!ada_data) {
        bantuan();
        return 2;
    }
    if (p.state.empty()) p.state = mesin::user_data_dir() / "server";
    if (!skenario.empty()) {
        auto sk = server::Skenario::muat(mesin::path_from_utf8(skenario));
        // Skenario::muat has already logged the reason.
        if (!sk) return 2;
        p.skenario = std::move(*sk);
    }
    // Set before the server starts, so a stop request during startup is remembered and the loop
    // below is never entered.
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    // Writing to a connection the client has closed would otherwise kill the whole process;
    // ignored, the write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    server::Server s;
    if (!s.mulai(p)) return 1;
    while (!g_berhenti) s.poll(10);
    mesin::log_line("[server] berhenti");
    return 0;
}
