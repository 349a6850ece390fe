#include "RecordPool.h"

#include <algorithm>
#include <new>

#include "Records.h"
#include "TLevel.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t FirstBlock = std::size_t{64} << 10;
// The largest blocks are huge pages where the system has them: one page fault for every
// 2 MiB instead of one for every 4 KiB, and page faults are most of the cost of building
// a large model.
constexpr std::size_t LargestBlock = std::size_t{2} << 20;

void* NewBytes(std::size_t size) {
    if (size < LargestBlock) return ::operator new(size);
    void* bytes = ::operator new (size, std::align_val_t{LargestBlock});
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(bytes, size, MADV_HUGEPAGE);  // a hint: without it the block is still whole
#endif
    return bytes;
}

void DeleteBytes(void* bytes, std::size_t size) noexcept {
    if (size < LargestBlock)
        ::operator delete(bytes);
    else
        ::operator delete (bytes, std::align_val_t{LargestBlock});
}

}  // namespace

TRecordPool::TRecordPool(std::size_t recordSize)
    : recordSize_((std::max(recordSize, sizeof(FreeRecord)) + alignof(std::max_align_t) - 1) /
                  alignof(std::max_align_t) * alignof(std::max_align_t)) {}

void* TRecordPool::Take() {
    const TLock lock(busy_);
    ++live_;
    if (free_) {
        FreeRecord* record = free_;
        free_ = record->next;
        return record;
    }
    if (static_cast<std::size_t>(end_ - next_) < recordSize_) {
        try {
            NewBlock();
        } catch (...) {
            --live_;
            throw;
        }
    }
    void* record = next_;
    next_ += recordSize_;
    return record;
}

void TRecordPool::Give(void* record) noexcept {
    if (!record) return;
    const TLock lock(busy_);
    auto* freed = static_cast<FreeRecord*>(record);
    freed->next = free_;
    free_ = freed;
    if (--live_ == 0 && blocks_.size() > 1) ReleaseBlocks();
}

void TRecordPool::NewBlock() {
    // Each block doubles the pool, so a small script costs one small block.
    const std::size_t size =
        blocks_.empty() ? FirstBlock : std::min(blocks_.back().size * 2, LargestBlock);
    blocks_.reserve(blocks_.size() + 1);
    void* bytes = NewBytes(size);
    blocks_.push_back({bytes, size});
    next_ = static_cast<char*>(bytes);
    end_ = next_ + size;
}

// All but the first block, which is cut again from its start: a pool that empties and fills
// again, as it does when levels are read one at a time, reuses it.
void TRecordPool::ReleaseBlocks() noexcept {
    for (std::size_t i = 1; i < blocks_.size(); ++i) DeleteBytes(blocks_[i].bytes, blocks_[i].size);
    blocks_.resize(1);
    free_ = nullptr;
    next_ = static_cast<char*>(blocks_.front().bytes);
    end_ = next_ + blocks_.front().size;
}

DARO_POOLED_RECORD(TItem)
DARO_POOLED_RECORD(TLevel)
