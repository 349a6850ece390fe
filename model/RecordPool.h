#pragma once

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

// Storage for the model's many small records of one size: a large script holds tens of
// thousands of items, and one allocation each costs more time, memory and page faults than
// the record is worth. Records are cut from blocks that grow as the pool does; a record
// given back is handed out again before the next is cut. The blocks but the first go back
// to the system when the last record does. Safe to use from any thread.
class TRecordPool {
public:
    explicit TRecordPool(std::size_t recordSize);
    TRecordPool(const TRecordPool&) = delete;
    TRecordPool& operator=(const TRecordPool&) = delete;

    void* Take();
    void Give(void* record) noexcept;

private:
    struct FreeRecord {
        FreeRecord* next;
    };
    struct Block {
        void* bytes;
        std::size_t size;
    };

    void NewBlock();
    void ReleaseBlocks() noexcept;

    // A spin lock: taken for a few instructions, and almost never by two threads at once,
    // where a mutex would cost more than the allocation it saves.
    class TLock {
    public:
        explicit TLock(std::atomic_flag& flag) : flag_(flag) {
            while (flag_.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
        }
        ~TLock() { flag_.clear(std::memory_order_release); }
        TLock(const TLock&) = delete;
        TLock& operator=(const TLock&) = delete;

    private:
        std::atomic_flag& flag_;
    };

    const std::size_t recordSize_;
    std::atomic_flag busy_;
    FreeRecord* free_ = nullptr;
    char* next_ = nullptr;  // the uncut rest of the newest block
    char* end_ = nullptr;
    std::size_t live_ = 0;
    std::vector<Block> blocks_;
};

// The class-specific allocation of a pooled record type T: T declares
//     static void* operator new(std::size_t size);
//     static void operator delete(void* p, std::size_t size) noexcept;
// and defines them with DARO_POOLED_RECORD(T). Under AddressSanitizer the records are
// plain allocations, so that a record used after it was freed is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define DARO_RECORD_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DARO_RECORD_POOL_OFF 1
#endif
#endif

#ifdef DARO_RECORD_POOL_OFF
#define DARO_POOLED_RECORD(T)                                \
    void* T::operator new(std::size_t size) {                \
        return ::operator new(size);                         \
    }                                                        \
    void T::operator delete(void* p, std::size_t) noexcept { \
        ::operator delete(p);                                \
    }
#else
#define DARO_POOLED_RECORD(T)                                                       \
    namespace {                                                                     \
    TRecordPool& PoolOf##T() {                                                      \
        static auto* pool = new TRecordPool(sizeof(T)); /* outlives every record */ \
        return *pool;                                                               \
    }                                                                               \
    }                                                                               \
    void* T::operator new(std::size_t size) {                                       \
        return size == sizeof(T) ? PoolOf##T().Take() : ::operator new(size);       \
    }                                                                               \
    void T::operator delete(void* p, std::size_t size) noexcept {                   \
        if (size == sizeof(T))                                                      \
            PoolOf##T().Give(p);                                                    \
        else                                                                        \
            ::operator delete(p);                                                   \
    }
#endif
