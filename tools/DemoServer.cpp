// Serves the seven web-API calls with demo data on a loopback HTTPS port
// until standard input closes (or a line is entered). It prints the port
// and the CA file a client must trust.
#include "loopback/FakeWebApi.h"
#include "loopback/LoopbackServer.h"
#include "loopback/TestCertificates.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

int main()
{
    try {
        kwibo::loopback::TestCertificates certificates;
        kwibo::loopback::LoopbackServer server(certificates.serverCertFile(), certificates.serverKeyFile());
        kwibo::loopback::FakeWebApi api(server);
        std::printf("demo web API on https://127.0.0.1:%d/ (user \"ouder\", password \"geheim\")\n", server.port());
        std::printf("trust the CA in %s\n", certificates.caFile().c_str());
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kwibo_demo_server: %s\n", e.what());
        return 1;
    }
    return 0;
}
