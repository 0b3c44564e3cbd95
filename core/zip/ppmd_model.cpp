// The PPMd model of zip method 98 and its sub-allocator. Which unit the
// allocator hands out, and when it finds none, decides when the model is
// restarted or cut down, so both must follow the encoder's rules to the
// unit: they are written as one piece. Links inside the heap are 32-bit
// offsets from its base, so contexts are 12 and states 6 bytes everywhere.
//
// Hot code: decoding a symbol and updating the model run once per output
// byte, so they work on raw pointers into the heap and avoid calls that
// the compiler cannot inline.
#include "core/zip/ppmd_model.h"

#include <cstring>

namespace {

constexpr uint32_t kTop = 1u << 24;
constexpr uint32_t kBot = 1u << 15;

constexpr uint32_t kMaxFreq = 124;
constexpr uint32_t kUnitSize = 12;
constexpr uint32_t kNumIndexes = 38;
constexpr uint32_t kIntBits = 7;
constexpr uint32_t kPeriodBits = 7;
constexpr uint32_t kBinScale = 1u << (kIntBits + kPeriodBits);
constexpr uint32_t kInterval = 1u << kIntBits;
constexpr uint32_t kBinFreqCap = 196;
// Cutting the model frees a binary context deeper than this whose one
// state has lost its successor.
constexpr uint32_t kCutOffOrderBound = 9;

constexpr uint32_t kEmptyNode = 0xFFFFFFFF;

constexpr uint16_t kInitBinEsc[8] = {0x3CDD, 0x1F3F, 0x59BF, 0x48F3,
                                     0x64A1, 0x5ABC, 0x6632, 0x6051};
constexpr uint8_t kExpEscape[16] = {25, 14, 9, 7, 5, 5, 4, 4, 4, 3, 3, 3, 2, 2, 2, 2};

inline uint32_t GetMean(uint32_t prob) {
  return (prob + (1u << (kPeriodBits - 2))) >> kPeriodBits;
}

inline uint32_t HighBitFlag(uint32_t symbol) { return symbol >= 0x40 ? 0x08 : 0; }

// A free block in the heap, laid over the units it frees.
struct [[gnu::may_alias]] TNode {
  uint32_t Stamp;  // kEmptyNode while free
  uint32_t NU;     // its size in units
  uint32_t Next;
};
static_assert(sizeof(TNode) == kUnitSize);

}  // namespace

// The heap is untyped memory that holds states, contexts and free nodes in
// turn, so all three may alias each other.
struct [[gnu::may_alias]] TPpmdModel::TState {
  uint8_t Symbol;
  uint8_t Freq;
  uint16_t SuccessorLow;
  uint16_t SuccessorHigh;

  uint32_t Successor() const {
    return static_cast<uint32_t>(SuccessorLow) | (static_cast<uint32_t>(SuccessorHigh) << 16);
  }
  void SetSuccessor(uint32_t v) {
    SuccessorLow = static_cast<uint16_t>(v);
    SuccessorHigh = static_cast<uint16_t>(v >> 16);
  }
};

struct [[gnu::may_alias]] TPpmdModel::TContext {
  uint8_t NumStats;  // number of states less 1; 0 is a binary context
  uint8_t Flags;
  uint16_t SummFreq;  // with Stats: the one state of a binary context
  uint32_t Stats;
  uint32_t Suffix;

  TState* OneState() { return reinterpret_cast<TState*>(&SummFreq); }
};

namespace {
inline void SwapStates(void* a, void* b) {
  uint8_t tmp[6];
  std::memcpy(tmp, a, 6);
  std::memcpy(a, b, 6);
  std::memcpy(b, tmp, 6);
}
inline void CopyUnits(void* dest, const void* source, uint32_t units) {
  std::memcpy(dest, source, units * kUnitSize);
}
}  // namespace

TPpmdModel::TPpmdModel() {
  static_assert(sizeof(TState) == 6 && sizeof(TContext) == kUnitSize);
  uint32_t k = 0;
  for (uint32_t i = 0; i < kNumIndexes; ++i) {
    uint32_t step = i >= 12 ? 4 : (i >> 2) + 1;
    do {
      unitsToIndex_[k++] = static_cast<uint8_t>(i);
    } while (--step != 0);
    indexToUnits_[i] = static_cast<uint8_t>(k);
  }

  ns2BinIndex_[0] = 0 << 1;
  ns2BinIndex_[1] = 1 << 1;
  std::memset(ns2BinIndex_ + 2, 2 << 1, 9);
  std::memset(ns2BinIndex_ + 11, 3 << 1, 256 - 11);

  uint32_t i = 0;
  for (; i < 5; ++i) {
    ns2Index_[i] = static_cast<uint8_t>(i);
  }
  for (uint32_t m = i, step = 1; i < 260; ++i) {
    ns2Index_[i] = static_cast<uint8_t>(m);
    if (--step == 0) {
      step = (++m) - 4;
    }
  }
}

// ---------------------------------------------------------------------------
// Sub-allocator

inline uint32_t TPpmdModel::Ref(const void* ptr) const {
  return static_cast<uint32_t>(static_cast<const uint8_t*>(ptr) - base_);
}

inline TPpmdModel::TContext* TPpmdModel::Ctx(uint32_t ref) const {
  return reinterpret_cast<TContext*>(base_ + ref);
}

inline TPpmdModel::TState* TPpmdModel::StatsOf(const TContext* ctx) const {
  return reinterpret_cast<TState*>(base_ + ctx->Stats);
}

inline TPpmdModel::TContext* TPpmdModel::SuffixOf(const TContext* ctx) const {
  return reinterpret_cast<TContext*>(base_ + ctx->Suffix);
}

inline void TPpmdModel::InsertNode(void* node, uint32_t index) {
  TNode* n = static_cast<TNode*>(node);
  n->Stamp = kEmptyNode;
  n->Next = freeList_[index];
  n->NU = indexToUnits_[index];
  freeList_[index] = Ref(node);
  ++stamps_[index];
}

inline void* TPpmdModel::RemoveNode(uint32_t index) {
  TNode* n = reinterpret_cast<TNode*>(base_ + freeList_[index]);
  freeList_[index] = n->Next;
  --stamps_[index];
  return n;
}

void TPpmdModel::SplitBlock(void* ptr, uint32_t oldIndex, uint32_t newIndex) {
  const uint32_t nu = indexToUnits_[oldIndex] - indexToUnits_[newIndex];
  uint8_t* p = static_cast<uint8_t*>(ptr) + indexToUnits_[newIndex] * kUnitSize;
  uint32_t i = unitsToIndex_[nu - 1];
  if (indexToUnits_[i] != nu) {
    const uint32_t k = indexToUnits_[--i];
    InsertNode(p + k * kUnitSize, nu - k - 1);
  }
  InsertNode(p, i);
}

// Joins free blocks that lie next to each other and sorts them into the
// lists again. The order in which the lists are walked decides which block
// ends up where, so it is part of the format.
void TPpmdModel::GlueFreeBlocks() {
  glueCount_ = 1u << 13;
  std::memset(stamps_, 0, sizeof(stamps_));

  // A guard at LoUnit ends every run of free blocks below it; the top unit
  // always holds the root context, which ends the others.
  if (loUnit_ != hiUnit_) {
    reinterpret_cast<TNode*>(loUnit_)->Stamp = 0;
  }

  uint32_t head = 0;
  uint32_t* prev = &head;
  for (uint32_t i = 0; i < kNumIndexes; ++i) {
    uint32_t next = freeList_[i];
    freeList_[i] = 0;
    while (next != 0) {
      TNode* node = reinterpret_cast<TNode*>(base_ + next);
      uint32_t nu = node->NU;
      *prev = next;
      next = node->Next;
      if (nu != 0) {
        prev = &node->Next;
        TNode* node2;
        while ((node2 = node + nu)->Stamp == kEmptyNode) {
          nu += node2->NU;
          node2->NU = 0;
          node->NU = nu;
        }
      }
    }
  }
  *prev = 0;

  while (head != 0) {
    TNode* node = reinterpret_cast<TNode*>(base_ + head);
    uint32_t nu = node->NU;
    head = node->Next;
    if (nu == 0) {
      continue;
    }
    for (; nu > 128; nu -= 128, node += 128) {
      InsertNode(node, kNumIndexes - 1);
    }
    uint32_t i = unitsToIndex_[nu - 1];
    if (indexToUnits_[i] != nu) {
      const uint32_t k = indexToUnits_[--i];
      InsertNode(node + k, nu - k - 1);
    }
    InsertNode(node, i);
  }
}

void* TPpmdModel::AllocUnitsRare(uint32_t index) {
  if (glueCount_ == 0) {
    GlueFreeBlocks();
    if (freeList_[index] != 0) {
      return RemoveNode(index);
    }
  }
  uint32_t i = index;
  do {
    if (++i == kNumIndexes) {
      const uint32_t numBytes = indexToUnits_[index] * kUnitSize;
      --glueCount_;
      if (static_cast<uint32_t>(unitsStart_ - text_) > numBytes) {
        unitsStart_ -= numBytes;
        return unitsStart_;
      }
      return nullptr;
    }
  } while (freeList_[i] == 0);
  void* block = RemoveNode(i);
  SplitBlock(block, i, index);
  return block;
}

inline void* TPpmdModel::AllocUnits(uint32_t index) {
  if (freeList_[index] != 0) {
    return RemoveNode(index);
  }
  const uint32_t numBytes = indexToUnits_[index] * kUnitSize;
  if (numBytes <= static_cast<uint32_t>(hiUnit_ - loUnit_)) {
    void* block = loUnit_;
    loUnit_ += numBytes;
    return block;
  }
  return AllocUnitsRare(index);
}

inline TPpmdModel::TContext* TPpmdModel::AllocContext() {
  if (hiUnit_ != loUnit_) {
    hiUnit_ -= kUnitSize;
    return reinterpret_cast<TContext*>(hiUnit_);
  }
  if (freeList_[0] != 0) {
    return static_cast<TContext*>(RemoveNode(0));
  }
  return static_cast<TContext*>(AllocUnitsRare(0));
}

void* TPpmdModel::ShrinkUnits(void* oldPtr, uint32_t oldUnits, uint32_t newUnits) {
  const uint32_t i0 = unitsToIndex_[oldUnits - 1];
  const uint32_t i1 = unitsToIndex_[newUnits - 1];
  if (i0 == i1) {
    return oldPtr;
  }
  if (freeList_[i1] != 0) {
    void* ptr = RemoveNode(i1);
    CopyUnits(ptr, oldPtr, newUnits);
    InsertNode(oldPtr, i0);
    return ptr;
  }
  SplitBlock(oldPtr, i0, i1);
  return oldPtr;
}

// Moves a block near the bottom of the units area up into a free block, so
// that the text area can grow over the place it leaves.
void* TPpmdModel::MoveUnitsUp(void* oldPtr, uint32_t units) {
  const uint32_t index = unitsToIndex_[units - 1];
  if (static_cast<uint8_t*>(oldPtr) > unitsStart_ + 16 * 1024 || Ref(oldPtr) > freeList_[index]) {
    return oldPtr;
  }
  void* ptr = RemoveNode(index);
  CopyUnits(ptr, oldPtr, units);
  if (static_cast<uint8_t*>(oldPtr) != unitsStart_) {
    InsertNode(oldPtr, index);
  } else {
    unitsStart_ += indexToUnits_[index] * kUnitSize;
  }
  return ptr;
}

inline void TPpmdModel::FreeUnits(void* ptr, uint32_t units) {
  InsertNode(ptr, unitsToIndex_[units - 1]);
}

inline void TPpmdModel::SpecialFreeUnit(void* ptr) {
  if (static_cast<uint8_t*>(ptr) != unitsStart_) {
    InsertNode(ptr, 0);
  } else {
    unitsStart_ += kUnitSize;
  }
}

// Gives the free blocks at the bottom of the units area to the text area.
void TPpmdModel::ExpandTextArea() {
  uint32_t count[kNumIndexes] = {};
  if (loUnit_ != hiUnit_) {
    reinterpret_cast<TNode*>(loUnit_)->Stamp = 0;
  }
  {
    TNode* node = reinterpret_cast<TNode*>(unitsStart_);
    for (; node->Stamp == kEmptyNode; node += node->NU) {
      node->Stamp = 0;
      ++count[unitsToIndex_[node->NU - 1]];
    }
    unitsStart_ = reinterpret_cast<uint8_t*>(node);
  }
  for (uint32_t i = 0; i < kNumIndexes; ++i) {
    uint32_t* next = &freeList_[i];
    while (count[i] != 0) {
      TNode* node = reinterpret_cast<TNode*>(base_ + *next);
      while (node->Stamp == 0) {
        *next = node->Next;
        node = reinterpret_cast<TNode*>(base_ + *next);
        --stamps_[i];
        if (--count[i] == 0) {
          break;
        }
      }
      next = &node->Next;
    }
  }
}

uint32_t TPpmdModel::UsedMemory() const {
  uint32_t freeUnits = 0;
  for (uint32_t i = 0; i < kNumIndexes; ++i) {
    freeUnits += stamps_[i] * indexToUnits_[i];
  }
  return size_ - static_cast<uint32_t>(hiUnit_ - loUnit_) -
         static_cast<uint32_t>(unitsStart_ - text_) - freeUnits * kUnitSize;
}

// ---------------------------------------------------------------------------
// Model

bool TPpmdModel::Start(uint8_t* heap, uint32_t size, int32_t order, int32_t restore,
                       TBaseStream& source) {
  base_ = heap;
  size_ = size;
  alignOffset_ = 4 - (size & 3);
  maxOrder_ = static_cast<uint32_t>(order);
  restoreMethod_ = static_cast<uint32_t>(restore);
  stats_ = {};
  failed_ = false;
  RestartModel();
  dummySee_.Shift = kPeriodBits;
  dummySee_.Summ = 0;
  dummySee_.Count = 64;

  source_ = &source;
  in_ = inEnd_ = input_;
  low_ = 0;
  range_ = 0xFFFFFFFF;
  code_ = 0;
  for (int32_t i = 0; i < 4; ++i) {
    code_ = (code_ << 8) | NextByte();
  }
  return !failed_;
}

void TPpmdModel::RestartModel() {
  std::memset(freeList_, 0, sizeof(freeList_));
  std::memset(stamps_, 0, sizeof(stamps_));
  text_ = base_ + alignOffset_;
  hiUnit_ = text_ + size_;
  loUnit_ = unitsStart_ = hiUnit_ - size_ / 8 / kUnitSize * 7 * kUnitSize;
  glueCount_ = 0;

  orderFall_ = maxOrder_;
  initRunLength_ = static_cast<uint32_t>(-static_cast<int32_t>(maxOrder_ < 12 ? maxOrder_ : 12) - 1);
  runLength_ = initRunLength_;
  prevSuccess_ = 0;

  hiUnit_ -= kUnitSize;
  minContext_ = maxContext_ = reinterpret_cast<TContext*>(hiUnit_);
  minContext_->Suffix = 0;
  minContext_->NumStats = 255;
  minContext_->Flags = 0;
  minContext_->SummFreq = 256 + 1;
  foundState_ = reinterpret_cast<TState*>(loUnit_);
  loUnit_ += (256 / 2) * kUnitSize;
  minContext_->Stats = Ref(foundState_);
  for (uint32_t i = 0; i < 256; ++i) {
    TState* s = &foundState_[i];
    s->Symbol = static_cast<uint8_t>(i);
    s->Freq = 1;
    s->SetSuccessor(0);
  }

  for (uint32_t i = 0, m = 0; m < 25; ++m) {
    while (ns2Index_[i] == m) {
      ++i;
    }
    for (uint32_t k = 0; k < 8; ++k) {
      const uint16_t value = static_cast<uint16_t>(kBinScale - kInitBinEsc[k] / (i + 1));
      for (uint32_t r = 0; r < 64; r += 8) {
        binSumm_[m][k + r] = value;
      }
    }
  }
  for (uint32_t i = 0, m = 0; m < 24; ++m) {
    while (ns2Index_[i + 3] == m + 3) {
      ++i;
    }
    for (uint32_t k = 0; k < 32; ++k) {
      TSee& see = see_[m][k];
      see.Shift = kPeriodBits - 4;
      see.Summ = static_cast<uint16_t>((2 * i + 5) << see.Shift);
      see.Count = 7;
    }
  }
}

// The state of symbol in a context that must hold it. The model never asks
// for a missing one; should it, the decode fails instead of running off.
inline TPpmdModel::TState* TPpmdModel::FindState(TContext* ctx, uint8_t symbol) {
  TState* const stats = StatsOf(ctx);
  TState* s = stats;
  uint32_t n = static_cast<uint32_t>(ctx->NumStats) + 1;
  // Four at a time: the bound is checked once per four states.
  for (; n >= 4; n -= 4, s += 4) {
    if (s[0].Symbol == symbol) return s;
    if (s[1].Symbol == symbol) return s + 1;
    if (s[2].Symbol == symbol) return s + 2;
    if (s[3].Symbol == symbol) return s + 3;
  }
  for (; n != 0; --n, ++s) {
    if (s->Symbol == symbol) return s;
  }
  failed_ = true;
  return stats;
}

TPpmdModel::TContext* TPpmdModel::CreateSuccessors(bool skip, TState* s1, TContext* c) {
  const uint32_t upBranch = foundState_->Successor();
  // The text byte there is needed after the walk below; fetch it meanwhile.
  __builtin_prefetch(base_ + upBranch);
  const uint8_t fSymbol = foundState_->Symbol;
  TState* ps[kPpmdMaxOrder + 1];
  uint32_t numPs = 0;
  if (!skip) {
    ps[numPs++] = foundState_;
  }

  while (c->Suffix != 0) {
    c = SuffixOf(c);
    // The walk goes on in the suffix, fetched a round ago: fetch its states
    // and the suffix after it while this context's states are searched.
    if (c->Suffix != 0) {
      const TContext* next = SuffixOf(c);
      __builtin_prefetch(base_ + next->Stats);
      __builtin_prefetch(base_ + next->Suffix);
    }
    TState* s;
    if (s1 != nullptr) {
      s = s1;
      s1 = nullptr;
    } else if (c->NumStats != 0) {
      s = FindState(c, fSymbol);
      if (s->Freq < kMaxFreq - 9) {
        ++s->Freq;
        ++c->SummFreq;
      }
    } else {
      s = c->OneState();
      s->Freq = static_cast<uint8_t>(s->Freq + ((SuffixOf(c)->NumStats == 0) & (s->Freq < 24)));
    }
    const uint32_t successor = s->Successor();
    if (successor != upBranch) {
      c = Ctx(successor);
      if (numPs == 0) {
        return c;
      }
      break;
    }
    if (numPs == kPpmdMaxOrder + 1) {
      failed_ = true;
      return nullptr;
    }
    ps[numPs++] = s;
  }
  if (numPs == 0) {
    return c;
  }

  TState upState;
  upState.Symbol = base_[upBranch];
  upState.SetSuccessor(upBranch + 1);
  const uint8_t flags = static_cast<uint8_t>((fSymbol >= 0x40 ? 0x10 : 0) + HighBitFlag(upState.Symbol));

  if (c->NumStats == 0) {
    upState.Freq = c->OneState()->Freq;
  } else {
    const TState* s = FindState(c, upState.Symbol);
    const uint32_t cf = static_cast<uint32_t>(s->Freq) - 1;
    const uint32_t s0 = static_cast<uint32_t>(c->SummFreq) - c->NumStats - cf;
    uint32_t freq;
    if (2 * cf <= s0) {
      freq = 5 * cf > s0;
    } else if (s0 == 0) {
      failed_ = true;
      freq = 0;
    } else {
      freq = (cf + 2 * s0 - 3) / s0;
    }
    upState.Freq = static_cast<uint8_t>(1 + freq);
  }

  do {
    TContext* c1 = AllocContext();
    if (c1 == nullptr) {
      return nullptr;
    }
    c1->NumStats = 0;
    c1->Flags = flags;
    std::memcpy(c1->OneState(), &upState, sizeof(TState));
    c1->Suffix = Ref(c);
    ps[--numPs]->SetSuccessor(Ref(c1));
    c = c1;
  } while (numPs != 0);
  return c;
}

TPpmdModel::TContext* TPpmdModel::ReduceOrder(TState* s1, TContext* c) {
  TState* s = nullptr;
  TContext* const c1 = c;
  const uint32_t upBranch = Ref(text_);
  const uint8_t fSymbol = foundState_->Symbol;

  // Only a frozen model goes back over these states, so only it keeps them;
  // a chain too deep for the list fails the decode.
  const bool frozen = restoreMethod_ > kPpmdRestoreFreeze;
  TState* ps[kPpmdMaxOrder + 2];
  uint32_t numPs = 0;
  ps[numPs++] = foundState_;

  foundState_->SetSuccessor(upBranch);
  ++orderFall_;

  for (;;) {
    if (s1 != nullptr) {
      c = SuffixOf(c);
      s = s1;
      s1 = nullptr;
    } else {
      if (c->Suffix == 0) {
        if (frozen) {
          do {
            ps[--numPs]->SetSuccessor(Ref(c));
          } while (numPs != 0);
          text_ = base_ + alignOffset_ + 1;
          orderFall_ = 1;
        }
        return c;
      }
      c = SuffixOf(c);
      if (c->NumStats != 0) {
        s = StatsOf(c);
        if (s->Symbol != fSymbol) {
          s = FindState(c, fSymbol);
        }
        if (s->Freq < kMaxFreq - 9) {
          s->Freq += 2;
          c->SummFreq += 2;
        }
      } else {
        s = c->OneState();
        s->Freq = static_cast<uint8_t>(s->Freq + (s->Freq < 32));
      }
    }
    if (s->Successor() != 0) {
      break;
    }
    if (frozen) {
      if (numPs == kPpmdMaxOrder + 2) {
        failed_ = true;
        return nullptr;
      }
      ps[numPs++] = s;
    }
    s->SetSuccessor(upBranch);
    ++orderFall_;
  }

  if (frozen) {
    c = Ctx(s->Successor());
    do {
      ps[--numPs]->SetSuccessor(Ref(c));
    } while (numPs != 0);
    text_ = base_ + alignOffset_ + 1;
    orderFall_ = 1;
    return c;
  }
  if (s->Successor() <= upBranch) {
    TState* const saved = foundState_;
    foundState_ = s;
    TContext* successor = CreateSuccessors(false, nullptr, c);
    s->SetSuccessor(successor == nullptr ? 0 : Ref(successor));
    foundState_ = saved;
  }
  if (orderFall_ == 1 && c1 == maxContext_) {
    foundState_->SetSuccessor(s->Successor());
    --text_;
  }
  if (s->Successor() == 0) {
    return nullptr;
  }
  return Ctx(s->Successor());
}

void TPpmdModel::UpdateModel() {
  uint32_t fSuccessor = foundState_->Successor();
  const uint32_t fFreq = foundState_->Freq;
  const uint8_t fSymbol = foundState_->Symbol;
  TState* s = nullptr;

  if (fFreq < kMaxFreq / 4 && minContext_->Suffix != 0) {
    TContext* c = SuffixOf(minContext_);
    if (c->NumStats == 0) {
      s = c->OneState();
      if (s->Freq < 32) {
        ++s->Freq;
      }
    } else {
      s = StatsOf(c);
      if (s->Symbol != fSymbol) {
        s = FindState(c, fSymbol);
        if (s != StatsOf(c) && s[0].Freq >= s[-1].Freq) {
          SwapStates(&s[0], &s[-1]);
          --s;
        }
      }
      if (s->Freq < kMaxFreq - 9) {
        s->Freq += 2;
        c->SummFreq += 2;
      }
    }
  }

  TContext* c = maxContext_;
  if (orderFall_ == 0 && fSuccessor != 0) {
    TContext* cs = CreateSuccessors(true, s, minContext_);
    if (cs == nullptr) {
      foundState_->SetSuccessor(0);
      RestoreModel(c, Ctx(fSuccessor));
    } else {
      foundState_->SetSuccessor(Ref(cs));
      maxContext_ = cs;
    }
    return;
  }

  *text_++ = fSymbol;
  uint32_t successor = Ref(text_);
  if (text_ >= unitsStart_) {
    RestoreModel(c, Ctx(fSuccessor));
    return;
  }

  if (fSuccessor == 0) {
    // The first time this symbol follows here.
    TContext* cs = ReduceOrder(s, minContext_);
    if (cs == nullptr) {
      RestoreModel(c, nullptr);
      return;
    }
    fSuccessor = Ref(cs);
  } else if (base_ + fSuccessor < unitsStart_) {
    // Seen once before: the context it starts is built now.
    TContext* cs = CreateSuccessors(false, s, minContext_);
    if (cs == nullptr) {
      RestoreModel(c, nullptr);
      return;
    }
    fSuccessor = Ref(cs);
  }

  if (--orderFall_ == 0) {
    successor = fSuccessor;
    text_ -= (maxContext_ != minContext_);
  } else if (restoreMethod_ > kPpmdRestoreFreeze) {
    successor = fSuccessor;
    text_ = base_ + alignOffset_;
    orderFall_ = 0;
  }

  const uint32_t ns = minContext_->NumStats;
  const uint32_t s0 = static_cast<uint32_t>(minContext_->SummFreq) - ns - fFreq;
  const uint8_t flag = static_cast<uint8_t>(HighBitFlag(fSymbol));

  for (; c != minContext_; c = SuffixOf(c)) {
    const uint32_t ns1 = c->NumStats;
    if (ns1 != 0) {
      if ((ns1 & 1) != 0) {
        // The states fill their units: move to a block one unit larger.
        const uint32_t oldNU = (ns1 + 1) >> 1;
        const uint32_t i = unitsToIndex_[oldNU - 1];
        if (i != unitsToIndex_[oldNU]) {
          void* ptr = AllocUnits(i + 1);
          if (ptr == nullptr) {
            RestoreModel(c, Ctx(fSuccessor));
            return;
          }
          void* oldPtr = StatsOf(c);
          CopyUnits(ptr, oldPtr, oldNU);
          InsertNode(oldPtr, i);
          c->Stats = Ref(ptr);
        }
      }
      c->SummFreq = static_cast<uint16_t>(c->SummFreq + (3 * ns1 + 1 < ns));
    } else {
      TState* s2 = static_cast<TState*>(AllocUnits(0));
      if (s2 == nullptr) {
        RestoreModel(c, Ctx(fSuccessor));
        return;
      }
      std::memcpy(s2, c->OneState(), sizeof(TState));
      c->Stats = Ref(s2);
      if (s2->Freq < kMaxFreq / 4 - 1) {
        s2->Freq = static_cast<uint8_t>(s2->Freq << 1);
      } else {
        s2->Freq = kMaxFreq - 4;
      }
      c->SummFreq = static_cast<uint16_t>(s2->Freq + initEsc_ + (ns > 2));
    }

    uint32_t cf = 2 * fFreq * (static_cast<uint32_t>(c->SummFreq) + 6);
    const uint32_t sf = s0 + c->SummFreq;
    if (cf < 6 * sf) {
      cf = 1 + (cf > sf) + (cf >= 4 * sf);
      c->SummFreq = static_cast<uint16_t>(c->SummFreq + 4);
    } else {
      cf = 4 + (cf > 9 * sf) + (cf > 12 * sf) + (cf > 15 * sf);
      c->SummFreq = static_cast<uint16_t>(c->SummFreq + cf);
    }
    TState* s2 = StatsOf(c) + ns1 + 1;
    s2->SetSuccessor(successor);
    s2->Symbol = fSymbol;
    s2->Freq = static_cast<uint8_t>(cf);
    c->Flags |= flag;
    c->NumStats = static_cast<uint8_t>(ns1 + 1);
  }
  maxContext_ = minContext_ = Ctx(fSuccessor);
}

void TPpmdModel::RestoreModel(TContext* c1, TContext* fSuccessor) {
  text_ = base_ + alignOffset_;

  // Contexts that took a new state in this round give it back.
  TContext* c = maxContext_;
  for (; c != c1; c = SuffixOf(c)) {
    if (--c->NumStats == 0) {
      TState* s = StatsOf(c);
      c->Flags = static_cast<uint8_t>((c->Flags & 0x10) + HighBitFlag(s->Symbol));
      std::memcpy(c->OneState(), s, sizeof(TState));
      SpecialFreeUnit(s);
      c->OneState()->Freq = static_cast<uint8_t>((c->OneState()->Freq + 11) >> 3);
    } else {
      Refresh(c, (static_cast<uint32_t>(c->NumStats) + 3) >> 1, 0);
    }
  }
  for (; c != minContext_; c = SuffixOf(c)) {
    if (c->NumStats == 0) {
      TState* s = c->OneState();
      s->Freq = static_cast<uint8_t>(s->Freq - (s->Freq >> 1));
    } else if ((c->SummFreq = static_cast<uint16_t>(c->SummFreq + 4)) >
               128 + 4 * static_cast<uint32_t>(c->NumStats)) {
      Refresh(c, (static_cast<uint32_t>(c->NumStats) + 2) >> 1, 1);
    }
  }

  if (restoreMethod_ > kPpmdRestoreFreeze) {
    // Frozen: the model keeps its contexts and goes on in the successor.
    // When that is lost or only points into the text, it goes on in the
    // root (which always holds the top unit) rather than in no context.
    maxContext_ = fSuccessor;
    if (maxContext_ == nullptr || reinterpret_cast<uint8_t*>(maxContext_) < unitsStart_) {
      maxContext_ = reinterpret_cast<TContext*>(base_ + alignOffset_ + size_ - kUnitSize);
    }
    glueCount_ += !(stamps_[1] & 1);
  } else if (restoreMethod_ == kPpmdRestoreFreeze) {
    ++stats_.Freezes;
    while (maxContext_->Suffix != 0) {
      maxContext_ = SuffixOf(maxContext_);
    }
    RemoveBinContexts(maxContext_, 0);
    ++restoreMethod_;
    glueCount_ = 0;
    orderFall_ = maxOrder_;
  } else if (restoreMethod_ == kPpmdRestoreRestart || UsedMemory() < (size_ >> 1)) {
    ++stats_.Restarts;
    RestartModel();
  } else {
    while (maxContext_->Suffix != 0) {
      maxContext_ = SuffixOf(maxContext_);
    }
    do {
      ++stats_.CutOffs;
      CutOff(maxContext_, 0);
      ExpandTextArea();
    } while (UsedMemory() > 3 * (size_ >> 2));
    glueCount_ = 0;
    orderFall_ = maxOrder_;
  }
}

void TPpmdModel::Refresh(TContext* ctx, uint32_t oldUnits, uint32_t scale) {
  uint32_t i = ctx->NumStats;
  TState* s = static_cast<TState*>(ShrinkUnits(StatsOf(ctx), oldUnits, (i + 2) >> 1));
  ctx->Stats = Ref(s);
  uint32_t flags = (ctx->Flags & (0x10 + 0x04 * scale)) + HighBitFlag(s->Symbol);
  uint32_t escFreq = static_cast<uint32_t>(ctx->SummFreq) - s->Freq;
  uint32_t sumFreq = (s->Freq = static_cast<uint8_t>((s->Freq + scale) >> scale));
  do {
    escFreq -= (++s)->Freq;
    sumFreq += (s->Freq = static_cast<uint8_t>((s->Freq + scale) >> scale));
    flags |= HighBitFlag(s->Symbol);
  } while (--i != 0);
  ctx->SummFreq = static_cast<uint16_t>(sumFreq + ((escFreq + scale) >> scale));
  ctx->Flags = static_cast<uint8_t>(flags);
}

uint32_t TPpmdModel::CutOff(TContext* ctx, uint32_t order) {
  if (ctx->NumStats == 0) {
    TState* s = ctx->OneState();
    if (base_ + s->Successor() >= unitsStart_) {
      if (order < maxOrder_) {
        s->SetSuccessor(CutOff(Ctx(s->Successor()), order + 1));
      } else {
        s->SetSuccessor(0);
      }
      if (s->Successor() != 0 || order <= kCutOffOrderBound) {
        return Ref(ctx);
      }
    }
    SpecialFreeUnit(ctx);
    return 0;
  }

  const uint32_t units = (static_cast<uint32_t>(ctx->NumStats) + 2) >> 1;
  ctx->Stats = Ref(MoveUnitsUp(StatsOf(ctx), units));

  int32_t i = ctx->NumStats;
  for (TState* s = StatsOf(ctx) + i; s >= StatsOf(ctx); --s) {
    if (base_ + s->Successor() < unitsStart_) {
      TState* s2 = StatsOf(ctx) + (i--);
      s->SetSuccessor(0);
      SwapStates(s, s2);
    } else if (order < maxOrder_) {
      s->SetSuccessor(CutOff(Ctx(s->Successor()), order + 1));
    } else {
      s->SetSuccessor(0);
    }
  }

  if (i != ctx->NumStats && order != 0) {
    ctx->NumStats = static_cast<uint8_t>(i);
    TState* s = StatsOf(ctx);
    if (i < 0) {
      FreeUnits(s, units);
      SpecialFreeUnit(ctx);
      return 0;
    }
    if (i == 0) {
      ctx->Flags = static_cast<uint8_t>((ctx->Flags & 0x10) + HighBitFlag(s->Symbol));
      std::memcpy(ctx->OneState(), s, sizeof(TState));
      FreeUnits(s, units);
      ctx->OneState()->Freq = static_cast<uint8_t>((ctx->OneState()->Freq + 11) >> 3);
    } else {
      Refresh(ctx, units, ctx->SummFreq > 16 * static_cast<uint32_t>(i));
    }
  }
  return Ref(ctx);
}

uint32_t TPpmdModel::RemoveBinContexts(TContext* ctx, uint32_t order) {
  if (ctx->NumStats == 0) {
    TState* s = ctx->OneState();
    if (base_ + s->Successor() >= unitsStart_ && order < maxOrder_) {
      s->SetSuccessor(RemoveBinContexts(Ctx(s->Successor()), order + 1));
    } else {
      s->SetSuccessor(0);
    }
    // The suffix may be gone already: a freed unit reads as Flags 0xFF.
    const TContext* suffix = SuffixOf(ctx);
    if (s->Successor() == 0 && (suffix->NumStats == 0 || suffix->Flags == 0xFF)) {
      FreeUnits(ctx, 1);
      return 0;
    }
    return Ref(ctx);
  }
  for (TState* s = StatsOf(ctx) + ctx->NumStats; s >= StatsOf(ctx); --s) {
    if (base_ + s->Successor() >= unitsStart_ && order < maxOrder_) {
      s->SetSuccessor(RemoveBinContexts(Ctx(s->Successor()), order + 1));
    } else {
      s->SetSuccessor(0);
    }
  }
  return Ref(ctx);
}

void TPpmdModel::Rescale() {
  TState* const stats = StatsOf(minContext_);
  TState* s = foundState_;
  // The found state goes to the front.
  if (s != stats) {
    TState tmp;
    std::memcpy(&tmp, s, sizeof(TState));
    do {
      std::memcpy(&s[0], &s[-1], sizeof(TState));
    } while (--s != stats);
    std::memcpy(s, &tmp, sizeof(TState));
  }
  uint32_t escFreq = static_cast<uint32_t>(minContext_->SummFreq) - s->Freq;
  s->Freq = static_cast<uint8_t>(s->Freq + 4);
  const uint32_t adder = (orderFall_ != 0 || restoreMethod_ > kPpmdRestoreFreeze);
  s->Freq = static_cast<uint8_t>((s->Freq + adder) >> 1);
  uint32_t sumFreq = s->Freq;

  uint32_t i = minContext_->NumStats;
  do {
    escFreq -= (++s)->Freq;
    s->Freq = static_cast<uint8_t>((s->Freq + adder) >> 1);
    sumFreq += s->Freq;
    if (s[0].Freq > s[-1].Freq) {
      TState* s1 = s;
      TState tmp;
      std::memcpy(&tmp, s1, sizeof(TState));
      do {
        std::memcpy(&s1[0], &s1[-1], sizeof(TState));
      } while (--s1 != stats && tmp.Freq > s1[-1].Freq);
      std::memcpy(s1, &tmp, sizeof(TState));
    }
  } while (--i != 0);

  if (s->Freq == 0) {
    const uint32_t numStats = minContext_->NumStats;
    do {
      ++i;
    } while ((--s)->Freq == 0);
    escFreq += i;
    minContext_->NumStats = static_cast<uint8_t>(minContext_->NumStats - i);
    if (minContext_->NumStats == 0) {
      TState tmp;
      std::memcpy(&tmp, stats, sizeof(TState));
      tmp.Freq = static_cast<uint8_t>((2 * tmp.Freq + escFreq - 1) / escFreq);
      if (tmp.Freq > kMaxFreq / 3) {
        tmp.Freq = kMaxFreq / 3;
      }
      FreeUnits(stats, (numStats + 2) >> 1);
      minContext_->Flags = static_cast<uint8_t>((minContext_->Flags & 0x10) + HighBitFlag(tmp.Symbol));
      foundState_ = minContext_->OneState();
      std::memcpy(foundState_, &tmp, sizeof(TState));
      return;
    }
    const uint32_t n0 = (numStats + 2) >> 1;
    const uint32_t n1 = (static_cast<uint32_t>(minContext_->NumStats) + 2) >> 1;
    if (n0 != n1) {
      minContext_->Stats = Ref(ShrinkUnits(stats, n0, n1));
    }
    uint32_t flags = minContext_->Flags & ~0x08u;
    TState* t = StatsOf(minContext_);
    flags |= HighBitFlag(t->Symbol);
    i = minContext_->NumStats;
    do {
      flags |= HighBitFlag((++t)->Symbol);
    } while (--i != 0);
    minContext_->Flags = static_cast<uint8_t>(flags);
  }
  minContext_->SummFreq = static_cast<uint16_t>(sumFreq + escFreq - (escFreq >> 1));
  minContext_->Flags |= 0x04;
  foundState_ = StatsOf(minContext_);
}

inline void TPpmdModel::NextContext() {
  TContext* c = Ctx(foundState_->Successor());
  if (orderFall_ == 0 && reinterpret_cast<uint8_t*>(c) >= unitsStart_) {
    minContext_ = maxContext_ = c;
  } else {
    UpdateModel();
    minContext_ = maxContext_;
  }
}

inline void TPpmdModel::Update1() {
  TState* s = foundState_;
  s->Freq = static_cast<uint8_t>(s->Freq + 4);
  minContext_->SummFreq = static_cast<uint16_t>(minContext_->SummFreq + 4);
  if (s[0].Freq > s[-1].Freq) {
    SwapStates(&s[0], &s[-1]);
    foundState_ = --s;
    if (s->Freq > kMaxFreq) {
      Rescale();
    }
  }
  NextContext();
}

inline void TPpmdModel::Update1First() {
  prevSuccess_ = (2 * static_cast<uint32_t>(foundState_->Freq) >= minContext_->SummFreq);
  runLength_ += prevSuccess_;
  minContext_->SummFreq = static_cast<uint16_t>(minContext_->SummFreq + 4);
  if ((foundState_->Freq = static_cast<uint8_t>(foundState_->Freq + 4)) > kMaxFreq) {
    Rescale();
  }
  NextContext();
}

inline void TPpmdModel::Update2() {
  minContext_->SummFreq = static_cast<uint16_t>(minContext_->SummFreq + 4);
  if ((foundState_->Freq = static_cast<uint8_t>(foundState_->Freq + 4)) > kMaxFreq) {
    Rescale();
  }
  runLength_ = initRunLength_;
  UpdateModel();
  minContext_ = maxContext_;
}

inline void TPpmdModel::UpdateBin() {
  foundState_->Freq = static_cast<uint8_t>(foundState_->Freq + (foundState_->Freq < kBinFreqCap));
  prevSuccess_ = 1;
  ++runLength_;
  NextContext();
}

inline TPpmdModel::TSee* TPpmdModel::MakeEscFreq(uint32_t numMasked, uint32_t& escFreq) {
  const TContext* mc = minContext_;
  const uint32_t numStats = mc->NumStats;
  if (numStats == 0xFF) {
    escFreq = 1;
    return &dummySee_;
  }
  TSee* see = see_[ns2Index_[numStats + 2] - 3] + (mc->SummFreq > 11 * (numStats + 1)) +
              2 * (2 * numStats < static_cast<uint32_t>(SuffixOf(mc)->NumStats) + numMasked) +
              mc->Flags;
  const uint32_t r = see->Summ >> see->Shift;
  see->Summ = static_cast<uint16_t>(see->Summ - r);
  escFreq = r + (r == 0);
  return see;
}

// ---------------------------------------------------------------------------
// Range decoder and symbol decoding

// The context that follows a found state is usually the next one read:
// fetching it while the range and the counts are updated hides some of the
// cache miss.
inline void TPpmdModel::Prefetch(const TState* s) const { __builtin_prefetch(base_ + s->Successor()); }

// The model is updated when it has no context of full order to go on in,
// and the update starts with the states of the suffix.
inline void TPpmdModel::PrefetchForUpdate(const TContext* mc, const TState* s) const {
  if ((orderFall_ != 0 || base_ + s->Successor() < unitsStart_) && mc->Suffix != 0) {
    __builtin_prefetch(base_ + SuffixOf(mc)->Stats);
  }
}

inline uint32_t TPpmdModel::NextByte() {
  if (in_ != inEnd_) [[likely]] {
    return *in_++;
  }
  return RefillInput();
}

// Once the input has failed, nothing more is read.
[[gnu::noinline]] uint32_t TPpmdModel::RefillInput() {
  const int32_t got = failed_ ? 0 : source_->Read(input_, kInputBlock);
  if (got <= 0) {
    failed_ = true;
    return 0;
  }
  in_ = input_ + 1;
  inEnd_ = input_ + got;
  return input_[0];
}

void TPpmdModel::ReturnUnusedInput() {
  if (in_ != inEnd_) {
    source_->Seek(in_ - inEnd_, kSeekFromCurrent);
    in_ = inEnd_;
  }
}

inline void TPpmdModel::DecodeRange(uint32_t start, uint32_t size) {
  start *= range_;
  low_ += start;
  code_ -= start;
  range_ *= size;
  while ((low_ ^ (low_ + range_)) < kTop ||
         (range_ < kBot && ((range_ = (0 - low_) & (kBot - 1)), true))) {
    code_ = (code_ << 8) | NextByte();
    range_ <<= 8;
    low_ <<= 8;
  }
}

int32_t TPpmdModel::DecodeSymbol() {
  uint8_t charMask[256];
  TContext* mc = minContext_;
  if (mc->NumStats != 0) {
    TState* s = StatsOf(mc);
    // The first state is the likeliest: its successor is fetched before
    // the division, not after it; so is the suffix, which an escape and
    // an update read.
    Prefetch(s);
    __builtin_prefetch(base_ + mc->Suffix);
    uint32_t summFreq = mc->SummFreq;
    // A total above the range would leave no room to divide.
    if (summFreq > range_) {
      summFreq = range_;
    }
    if (summFreq == 0) {
      return kDataError;
    }
    range_ /= summFreq;
    uint32_t hiCnt = s->Freq;
    // The first state is the likeliest: code < Freq * range is the test
    // count < Freq without dividing for the count.
    if (code_ < static_cast<uint64_t>(hiCnt) * range_) {
      DecodeRange(0, s->Freq);
      foundState_ = s;
      const uint8_t symbol = s->Symbol;
      PrefetchForUpdate(mc, s);
      Update1First();
      return failed_ ? kDataError : symbol;
    }
    prevSuccess_ = 0;
    const uint32_t count = code_ / range_;
    uint32_t i = mc->NumStats;
    do {
      if ((hiCnt += (++s)->Freq) > count) {
        Prefetch(s);
        DecodeRange(hiCnt - s->Freq, s->Freq);
        foundState_ = s;
        const uint8_t symbol = s->Symbol;
        Update1();
        return failed_ ? kDataError : symbol;
      }
    } while (--i != 0);
    if (count >= summFreq) {
      return kDataError;
    }
    DecodeRange(hiCnt, summFreq - hiCnt);
    std::memset(charMask, 0xFF, sizeof(charMask));
    TState* t = StatsOf(mc);
    for (uint32_t k = 0; k <= mc->NumStats; ++k) {
      charMask[t[k].Symbol] = 0;
    }
  } else {
    TState* s = mc->OneState();
    // Fetched before the suffix is read, which may miss the cache too.
    Prefetch(s);
    uint16_t* prob = &binSumm_[ns2Index_[s->Freq - 1]]
                              [ns2BinIndex_[SuffixOf(mc)->NumStats] + prevSuccess_ + mc->Flags +
                               ((runLength_ >> 26) & 0x20)];
    const uint32_t pr = *prob;
    range_ >>= 14;
    // count < pr and count >= kBinScale, without dividing for the count.
    if (code_ < pr * range_) {
      DecodeRange(0, pr);
      *prob = static_cast<uint16_t>(pr + kInterval - GetMean(pr));
      foundState_ = s;
      const uint8_t symbol = s->Symbol;
      PrefetchForUpdate(mc, s);
      UpdateBin();
      return failed_ ? kDataError : symbol;
    }
    if (code_ >= kBinScale * range_) {
      return kDataError;
    }
    DecodeRange(pr, kBinScale - pr);
    *prob = static_cast<uint16_t>(pr - GetMean(pr));
    initEsc_ = kExpEscape[*prob >> 10];
    std::memset(charMask, 0xFF, sizeof(charMask));
    charMask[s->Symbol] = 0;
    prevSuccess_ = 0;
  }
  if (failed_) {
    return kDataError;
  }

  for (;;) {
    const uint32_t numMasked = minContext_->NumStats;
    do {
      ++orderFall_;
      if (minContext_->Suffix == 0) {
        return kEndMark;
      }
      minContext_ = SuffixOf(minContext_);
    } while (minContext_->NumStats == numMasked);

    mc = minContext_;
    // The escape estimate reads the suffix after the loop below, which is
    // too long for the load to start early on its own.
    __builtin_prefetch(base_ + mc->Suffix);
    TState* const stats = StatsOf(mc);
    const uint32_t n = static_cast<uint32_t>(mc->NumStats) + 1;
    // Masked states count 0: the mask is 0x00 for them and 0xFF otherwise,
    // which keeps this loop free of branches. The running total after each
    // group of four states is kept, so that finding the decoded state reads
    // few states again.
    uint32_t hiCnt = 0;
    uint16_t groupTotals[64];
    const uint32_t groups = n / 4;
    for (uint32_t g = 0; g < groups; ++g) {
      const TState* t = stats + 4 * g;
      hiCnt += t[0].Freq & charMask[t[0].Symbol];
      hiCnt += t[1].Freq & charMask[t[1].Symbol];
      hiCnt += t[2].Freq & charMask[t[2].Symbol];
      hiCnt += t[3].Freq & charMask[t[3].Symbol];
      groupTotals[g] = static_cast<uint16_t>(hiCnt);
    }
    for (uint32_t k = 4 * groups; k < n; ++k) {
      hiCnt += stats[k].Freq & charMask[stats[k].Symbol];
    }

    // Both a further escape and the update after a symbol found here go
    // on in the suffix's states.
    if (mc->Suffix != 0) {
      __builtin_prefetch(base_ + SuffixOf(mc)->Stats);
    }
    uint32_t escFreq;
    TSee* see = MakeEscFreq(numMasked, escFreq);
    uint32_t freqSum = escFreq + hiCnt;
    if (freqSum > range_) {
      freqSum = range_;
    }
    range_ /= freqSum;
    const uint32_t count = code_ / range_;
    if (count < hiCnt) {
      // Ends within the n states, whose unmasked sum is above count: in
      // the first group whose total is above it, or in the states after
      // the last group.
      uint32_t g = 0;
      while (g < groups && groupTotals[g] <= count) {
        ++g;
      }
      uint32_t total = g == 0 ? 0 : groupTotals[g - 1];
      TState* s = stats + 4 * g;
      while ((total += s->Freq & charMask[s->Symbol]) <= count) {
        ++s;
      }
      DecodeRange(total - s->Freq, s->Freq);
      if (see->Shift < kPeriodBits && --see->Count == 0) {
        see->Summ = static_cast<uint16_t>(see->Summ << 1);
        see->Count = static_cast<uint8_t>(3 << see->Shift++);
      }
      foundState_ = s;
      const uint8_t symbol = s->Symbol;
      Update2();
      return failed_ ? kDataError : symbol;
    }
    if (count >= freqSum) {
      return kDataError;
    }
    DecodeRange(hiCnt, freqSum - hiCnt);
    if (failed_) {
      return kDataError;
    }
    see->Summ = static_cast<uint16_t>(see->Summ + freqSum);
    for (uint32_t k = 0; k < n; ++k) {
      charMask[stats[k].Symbol] = 0;
    }
  }
}
