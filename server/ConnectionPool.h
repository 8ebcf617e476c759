#pragma once

// The few database connections a store serves requests with, each used by
// one request at a time: a request takes one for its call (a Lease) and waits
// while all are taken.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace board {

template <typename Connection>
class ConnectionPool {
  public:
    void add(std::unique_ptr<Connection> connection) {
        std::lock_guard<std::mutex> lock(mutex_);
        free_.push_back(connection.get());
        all_.push_back(std::move(connection));
    }
    bool empty() const { return all_.empty(); }
    Connection& first() { return *all_.front(); }

    class Lease {
      public:
        explicit Lease(ConnectionPool& pool) : pool_(pool) {
            std::unique_lock<std::mutex> lock(pool_.mutex_);
            pool_.returned_.wait(lock, [&] { return !pool_.free_.empty(); });
            connection_ = pool_.free_.back();
            pool_.free_.pop_back();
        }
        ~Lease() {
            {
                std::lock_guard<std::mutex> lock(pool_.mutex_);
                pool_.free_.push_back(connection_);
            }
            pool_.returned_.notify_one();
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection& connection() { return *connection_; }

      private:
        ConnectionPool& pool_;
        Connection* connection_ = nullptr;
    };

  private:
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<Connection*> free_;
    std::vector<std::unique_ptr<Connection>> all_;
};

}  // namespace board
