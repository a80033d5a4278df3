// Serves the local Kelo servers, with the sample accounts, for a manual run of the app: prints
// where each server listens, where the certificate authority to trust is and the device shell's
// options that reach them, then serves until interrupted or end of input.

#include <poll.h>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsService.h"
#include "localkelo/accounts/SampleAccounts.h"
#include "localkelo/search/SampleSearchData.h"

namespace {

constexpr std::string_view kUsage = "usage: localkelo [--ca-out PATH]";
constexpr const char* kCertificateFileName = "kelo-ca.pem";

struct Options {
  std::optional<std::filesystem::path> certificateOut;
};

std::optional<Options> parseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--ca-out" && i + 1 < argc) {
      options.certificateOut = argv[++i];
    } else {
      return std::nullopt;
    }
  }
  return options;
}

std::filesystem::path makeTemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "localkelo-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "cannot create a temporary folder");
  }
  return pattern;
}

void writeFile(const std::filesystem::path& path, const std::string& contents) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << contents;
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

// Waits for one of `signals` or the end of standard input, whichever comes first.
void waitForShutdown(const sigset_t& signals) {
  const int signalDescriptor = signalfd(-1, &signals, SFD_CLOEXEC);
  if (signalDescriptor < 0) throw std::system_error(errno, std::generic_category(), "signalfd");
  pollfd watched[] = {{STDIN_FILENO, POLLIN, 0}, {signalDescriptor, POLLIN, 0}};
  bool inputOpen = true;
  while (inputOpen) {
    if (poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (watched[1].revents != 0) break;
    if (watched[0].revents != 0) {
      char buffer[512];
      const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
      inputOpen = count > 0 || (count < 0 && errno == EINTR);
    }
  }
  close(signalDescriptor);
}

int serve(const std::filesystem::path& certificatePath, const sigset_t& shutdownSignals) {
  try {
    localkelo::LocalKelo kelo;
    localkelo::SampleAccounts::seed(kelo.accountsService());
    // The text messages go to the person running the servers, and to no one who asks over the network.
    kelo.accountsService().onTextSent([](const localkelo::TextMessage& text) {
      std::cout << "text to " + text.number + ": " + text.text + "\n" << std::flush;
    });
    localkelo::SampleSearchData::seed(kelo.searchService());
    writeFile(certificatePath, kelo.certificateAuthorityPEM());
    std::string routes;
    // Every host the app reaches, the store lookup's among them.
    for (const auto& [host, server] : kelo.hostRoutes()) {
      std::cout << host << " 127.0.0.1:" << server->port() << '\n';
      routes += (routes.empty() ? "" : ",") + host + "=127.0.0.1:" + std::to_string(server->port());
    }
    std::cout << "certificate authority " << certificatePath.string() << '\n';
    // The device shell's options that reach these servers, ready to paste.
    std::cout << "keyvant options --servers " << routes << " --ca " << certificatePath.string() << std::endl;
    waitForShutdown(shutdownSignals);
    return EXIT_SUCCESS;
  } catch (const std::exception& error) {
    std::cerr << "localkelo: " << error.what() << '\n';
    return EXIT_FAILURE;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = parseOptions(argc, argv);
  if (!options) {
    std::cerr << kUsage << '\n';
    return 2;
  }
  // Blocked before any server thread starts, so the threads inherit the mask and the signals
  // arrive only through waitForShutdown's descriptor.
  sigset_t shutdownSignals;
  sigemptyset(&shutdownSignals);
  sigaddset(&shutdownSignals, SIGINT);
  sigaddset(&shutdownSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &shutdownSignals, nullptr);

  std::optional<std::filesystem::path> temporaryFolder;
  std::filesystem::path certificatePath;
  try {
    if (options->certificateOut) {
      certificatePath = *options->certificateOut;
    } else {
      temporaryFolder = makeTemporaryFolder();
      certificatePath = *temporaryFolder / kCertificateFileName;
    }
  } catch (const std::exception& error) {
    std::cerr << "localkelo: " << error.what() << '\n';
    return EXIT_FAILURE;
  }
  const int status = serve(certificatePath, shutdownSignals);
  if (temporaryFolder) {
    std::error_code ignored;
    std::filesystem::remove_all(*temporaryFolder, ignored);
  }
  return status;
}
