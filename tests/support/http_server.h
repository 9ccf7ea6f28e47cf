#pragma once
// A tiny HTTP server on 127.0.0.1 for the tests of the online services: it answers every GET
// with the status and body it was given, and counts the requests. The tests reach no other.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

class LocalHttpServer {
 public:
  LocalHttpServer();  // listens on a free port
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  void answer(int status, std::string body);
  int port() const { return port_; }
  std::string url(const std::string& path = "/config.json") const;
  int requests() const { return requests_.load(); }

 private:
  void serve();
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::mutex mutex_;
  int status_ = 200;
  std::string body_;
  std::thread thread_;
};

}  // namespace testing_support
