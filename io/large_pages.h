// Large pages for large blocks of memory that are about to be filled: the system may back them
// with pages of 2 MiB, which spares a fault for every small page. Nothing changes where there is
// no such hint; the memory holds the same either way. A trick of its own, built where kLargePages
// (io/tricks.h) says so; without it every block is an ordinary one.
//   kLargePageBytes       the size of a large page, known here alone.
//   LargeBlockBytes       the bytes taken for a block, which tells whether it is of large pages.
//   LargeGrowthRoom       how far an array that outgrows a small block is worth growing at once.
//   PreferLargePages      marks the whole large pages inside a block already allocated.
//   LargePageAllocator    an allocator for arrays that grow large: a block of at least half a
//                         large page is made whole large pages, aligned and marked before
//                         anything is written to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace dimline::detail {

inline constexpr size_t kLargePageBytes = size_t{2} << 20;

// The bytes taken for a block of `bytes`: whole large pages from half a large page on; 0 when an
// ordinary block is taken, as every block is where large pages are not built.
size_t LargeBlockBytes(size_t bytes);
// The room, in elements of `elementBytes`, worth reserving at once for an array of `capacity`
// elements that is to hold `wanted`, more than its room: an array that outgrows a small block is
// likely to grow on, so it takes at least a whole large page rather than being moved through ever
// larger blocks of small pages. 0 where the array may grow as it would anyway.
size_t LargeGrowthRoom(size_t capacity, size_t wanted, size_t elementBytes);

void PreferLargePages(const void* data, size_t bytes);

template <class T>
struct LargePageAllocator {
  using value_type = T;

  // LargeGrowthRoom for arrays of T.
  static size_t GrowthRoom(size_t capacity, size_t wanted) {
    return LargeGrowthRoom(capacity, wanted, sizeof(T));
  }

  LargePageAllocator() = default;
  template <class U>
  LargePageAllocator(const LargePageAllocator<U>&) noexcept {}

  // Room for the rounding up to whole large pages is kept below the largest object.
  static constexpr size_t max_size() noexcept {
    return (static_cast<size_t>(PTRDIFF_MAX) - kLargePageBytes) / sizeof(T);
  }

  T* allocate(size_t n) {
    if (n > max_size()) throw std::bad_array_new_length();
    const size_t bytes = n * sizeof(T);
    const size_t large = LargeBlockBytes(bytes);
    if (large == 0) return static_cast<T*>(::operator new(bytes));
    void* p = ::operator new (large, std::align_val_t{kLargePageBytes});
    PreferLargePages(p, large);
    return static_cast<T*>(p);
  }

  void deallocate(T* p, size_t n) noexcept {
    const size_t bytes = n * sizeof(T);
    const size_t large = LargeBlockBytes(bytes);
    if (large == 0) {
      ::operator delete(p);
    } else {
      ::operator delete (p, std::align_val_t{kLargePageBytes});
    }
  }

  template <class U>
  bool operator==(const LargePageAllocator<U>&) const noexcept {
    return true;
  }
};

// Bytes of their own for text that is about to be written or read into them; not cleared.
class LargePageBytes {
 public:
  LargePageBytes() = default;
  explicit LargePageBytes(size_t n) : data_(LargePageAllocator<char>().allocate(n)), size_(n) {}
  ~LargePageBytes() { Release(); }
  LargePageBytes(LargePageBytes&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  LargePageBytes& operator=(LargePageBytes&& other) noexcept {
    if (this != &other) {
      Release();
      data_ = std::exchange(other.data_, nullptr);
      size_ = std::exchange(other.size_, 0);
    }
    return *this;
  }
  char* data() const { return data_; }
  size_t size() const { return size_; }
  // Room for n bytes; what the block held is gone.
  void Resize(size_t n) {
    if (n != size_) *this = LargePageBytes(n);
  }

 private:
  void Release() {
    if (data_ != nullptr) LargePageAllocator<char>().deallocate(data_, size_);
    data_ = nullptr;
    size_ = 0;
  }
  char* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace dimline::detail
