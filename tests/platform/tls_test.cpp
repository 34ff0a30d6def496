// Certificate checks of the HTTP client against a TLS server on 127.0.0.1.
// Each run makes its own throw-away authority and server certificates with
// the openssl program; nothing outside the machine is involved.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <thread>

#include "harness/harness.h"
#include "platform/http.h"
#include "platform/network.h"

extern char** environ;

namespace platform {
namespace {

namespace fs = std::filesystem;

// Runs openssl with `args`, no shell involved; true when it exits with 0.
bool openssl(const std::vector<std::string>& args) {
  // posix_spawnp wants char* pointers, hence the casts. They point into args, which outlives the
  // call, and the list must end with a null pointer.
  std::vector<char*> argv{const_cast<char*>("openssl")};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // posix_spawnp searches PATH and returns an error number directly; pid is usable only when that
  // is 0.
  int rc = posix_spawnp(&pid, "openssl", &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (rc != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

// A certificate authority and three server certificates signed by it: a good
// one for 127.0.0.1, one for another host, and one that expired in 2020.
struct Certificates {
  fs::path dir;
  // The three server certificates share one key, so a server can show any of them with the same
  // key file.
  fs::path ca, good, wrongHost, expired, key;

  explicit Certificates(const fs::path& d) : dir(d) {
    ca = dir / "ca.pem";
    key = dir / "server.key";
    good = dir / "good.pem";
    wrongHost = dir / "wrong-host.pem";
    expired = dir / "expired.pem";
    auto at = [&](const char* name) { return (dir / name).string(); };
    // The client compares the address it dialled with subjectAltName, so these two files decide
    // whether a certificate matches 127.0.0.1.
    writeFile(dir / "ip.ext", "subjectAltName=IP:127.0.0.1\n");
    writeFile(dir / "dns.ext", "subjectAltName=DNS:elsewhere.example\n");
    // The openssl ca command keeps its records in a database file and a serial file, and both must
    // exist before the first signing.
    writeFile(dir / "index.txt", "");
    writeFile(dir / "serial", "1000\n");
    // unique_subject = no lets one request be signed three times under the same subject; the
    // policy asks for a common name and nothing else.
    writeFile(dir / "ca.cnf", "[ca]\ndefault_ca = test\n[test]\ndatabase = " + at("index.txt") +
                                  "\nnew_certs_dir = " + dir.string() + "\ncertificate = " + ca.string() +
                                  "\nprivate_key = " + at("ca.key") + "\nserial = " + at("serial") +
                                  "\ndefault_md = sha256\npolicy = anything\nunique_subject = no\n"
                                  "[anything]\ncommonName = supplied\n");
    // The order follows what each step reads: the authority's key and certificate, then the server
    // key and request, then the signatures. The && chain stops at the first failure and leaves ok
    // false.
    ok = openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", at("ca.key"), "-out", ca.string(),
                  "-days", "2", "-subj", "/CN=playnest test authority"}) &&
         openssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", key.string(), "-out", at("server.csr"), "-subj",
                  "/CN=127.0.0.1"}) &&
         sign("ip.ext", good, {"-days", "1"}) && sign("dns.ext", wrongHost, {"-days", "1"}) &&
         sign("ip.ext", expired, {"-startdate", "20200101000000Z", "-enddate", "20200102000000Z"});
  }

  // -batch skips the confirmation questions, which nobody is there to answer. validity is either a
  // number of days or an explicit start and end, which is how the expired certificate gets a
  // period already over.
  bool sign(const char* ext, const fs::path& out, std::vector<std::string> validity) {
    std::vector<std::string> args{"ca",
                                  "-batch",
                                  "-notext",
                                  "-config",
                                  (dir / "ca.cnf").string(),
                                  "-in",
                                  (dir / "server.csr").string(),
                                  "-out",
                                  out.string(),
                                  "-extfile",
                                  (dir / ext).string()};
    args.insert(args.end(), validity.begin(), validity.end());
    return openssl(args);
  }

  bool ok = false;
};

// Serves one fixed reply over TLS to every connection, until destroyed.
class TlsServer {
 public:
  TlsServer(const fs::path& certificate, const fs::path& key) {
    ctx_ = SSL_CTX_new(TLS_server_method());
    if (!ctx_ || SSL_CTX_use_certificate_chain_file(ctx_, certificate.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx_, key.c_str(), SSL_FILETYPE_PEM) != 1) {
      throw std::runtime_error("TLS server: cannot load " + certificate.string());
    }
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
      throw std::runtime_error("TLS server: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~TlsServer() {
    stop_ = true;
    // The thread uses fd_ and ctx_ until it ends, so it is joined before either is released. While
    // idle it wakes from poll every 20 ms and sees stop_.
    thread_.join();
    ::close(fd_);
    SSL_CTX_free(ctx_);
  }

  std::string address() const { return "https://127.0.0.1:" + std::to_string(port_) + "/hello"; }
  int handshakes() const { return handshakes_; }

 private:
  void serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      // Clients are served one at a time, so a silent one would block this thread and the
      // destructor's join; after 5 s without data the read fails instead.
      timeval patience{5, 0};
      ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
      SSL* ssl = SSL_new(ctx_);
      SSL_set_fd(ssl, client);
      // A client that rejects the certificate makes the handshake fail here, so it gets no reply
      // and is not counted.
      if (SSL_accept(ssl) == 1) {
        ++handshakes_;
        std::string head;
        char buf[1024];
        while (head.find("\r\n\r\n") == std::string::npos) {
          int n = SSL_read(ssl, buf, sizeof buf);
          if (n <= 0) break;
          head.append(buf, static_cast<std::size_t>(n));
        }
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello";
        SSL_write(ssl, reply.data(), static_cast<int>(reply.size()));
        SSL_shutdown(ssl);
      }
      // A failed handshake leaves entries in this thread's OpenSSL error queue, which could be
      // mistaken for errors of the next connection.
      ERR_clear_error();
      // SSL_set_fd does not hand over ownership of the descriptor, so it is closed separately
      // after SSL_free.
      SSL_free(ssl);
      ::close(client);
    }
  }

  SSL_CTX* ctx_ = nullptr;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> handshakes_{0};
  std::thread thread_;
};

class TlsTest : public ::testing::Test {
 protected:
  // The keys and certificates are generated once for the suite, not once per test, and shared
  // through static pointers.
  static void SetUpTestSuite() {
    // A client that refuses the certificate hangs up mid-handshake; the
    // server's next write must fail, not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    dir_ = new fs::path(harness::makeTempFolder("playnest-tls"));
    certs_ = new Certificates(*dir_);
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete certs_;
    delete dir_;
  }
  // A failed ASSERT in SetUp skips the test body, so no test runs with missing certificate files.
  void SetUp() override { ASSERT_TRUE(certs_->ok) << "openssl could not make the test certificates"; }

  // Fetches from a server showing `certificate`, trusting `authority` (or the system's when empty).
  HttpResult fetch(const fs::path& certificate, const fs::path& authority) {
    TlsServer server(certificate, certs_->key);
    Network network;
    HttpLimits limits;
    limits.certificateAuthorities = authority.string();
    CurlHttp http(network, limits);
    HttpRequest r = http.getText(server.address());
    // At most 400 rounds of up to 50 ms, about 20 s, so a stuck request fails the test rather than
    // hanging it.
    for (int i = 0; i < 400 && !r.isDone(); ++i) {
      http.waitForActivity(50);
      http.poll(0);
    }
    // ASSERT cannot be used in a function that returns a value; a default result goes back instead
    // and the caller's own checks still run.
    EXPECT_TRUE(r.isDone()) << "request did not finish";
    return r.isDone() ? r.result() : HttpResult{};
  }

  static fs::path* dir_;
  static Certificates* certs_;
};

fs::path* TlsTest::dir_ = nullptr;
Certificates* TlsTest::certs_ = nullptr;

TEST_F(TlsTest, TheServerIsAcceptedWithItsAuthorityConfigured) {
  HttpResult r = fetch(certs_->good, certs_->ca);

  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.body, "hello");
}

TEST_F(TlsTest, BadCertificatesAreRefusedTable) {
  struct Case {
    const char* name;
    fs::path certificate;
    fs::path authority;
  };
  // Each row departs from the accepted case in one respect: the authority, the host name or the
  // validity period.
  const Case cases[] = {
      {"an authority the client does not trust", certs_->good, {}},
      {"a certificate for another host", certs_->wrongHost, certs_->ca},
      {"an expired certificate", certs_->expired, certs_->ca},
  };
  for (const Case& c : cases) {
    HttpResult r = fetch(c.certificate, c.authority);

    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_TRUE(r.body.empty()) << c.name;
    // The error must mention the certificate; otherwise a plain connection failure would pass as a
    // refusal.
    EXPECT_NE(r.error.find("certificate"), std::string::npos) << c.name << ": " << r.error;
  }
}

}  // namespace
}  // namespace platform
