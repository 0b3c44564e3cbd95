// The PPMd model of zip method 98 (variant I, revision 1): contexts with
// information inheritance, secondary escape estimation, binary contexts and
// the three ways of going on when the heap is full, all living in one heap
// that a unit sub-allocator manages; and the carry-less range decoder that
// turns the entry's bytes into symbols.
#pragma once

#include <cstdint>

#include "core/streams/base_stream.h"

// How the model goes on once its heap is full.
inline constexpr int32_t kPpmdRestoreRestart = 0;
inline constexpr int32_t kPpmdRestoreCutOff = 1;
inline constexpr int32_t kPpmdRestoreFreeze = 2;

inline constexpr int32_t kPpmdMinOrder = 2;
inline constexpr int32_t kPpmdMaxOrder = 16;

// What a model did while it decoded; tests use it to show that a stream
// really took the path it was made for.
struct TPpmdStats {
  int64_t Restarts = 0;  // the model was started again (restore method 0)
  int64_t CutOffs = 0;   // rounds of cutting the model down (restore method 1)
  int64_t Freezes = 0;   // the model stopped growing (restore method 2)
};

class TPpmdModel {
 public:
  // Bytes the heap needs beyond the model's own size: the offset that keeps
  // units aligned (and offset 0 free to mean "none"), and a guard unit.
  static constexpr uint32_t kHeapSlack = 4 + 12;

  // Symbols beyond the byte values.
  static constexpr int32_t kEndMark = -1;
  static constexpr int32_t kDataError = -2;

  TPpmdModel();
  TPpmdModel(const TPpmdModel&) = delete;
  TPpmdModel& operator=(const TPpmdModel&) = delete;

  // Starts the model over heap (size + kHeapSlack bytes, owned by the
  // caller, contents undefined) and the range decoder over source, whose
  // first 4 bytes it reads. False when those bytes cannot be read.
  bool Start(uint8_t* heap, uint32_t size, int32_t order, int32_t restore, TBaseStream& source);

  // The next byte 0..255, kEndMark at the escape above the root context, or
  // kDataError for a count outside its total, a model that contradicts
  // itself, or input that ran out.
  int32_t DecodeSymbol();

  const TPpmdStats& Stats() const { return stats_; }

  // Puts back the input read ahead and not used, so that the source stands
  // just after the last byte the range decoder took.
  void ReturnUnusedInput();

 private:
  struct TState;
  struct TContext;
  struct TSee {
    uint16_t Summ;
    uint8_t Shift;
    uint8_t Count;
  };

  // Sub-allocator.
  uint32_t Ref(const void* ptr) const;
  void InsertNode(void* node, uint32_t index);
  void* RemoveNode(uint32_t index);
  void SplitBlock(void* ptr, uint32_t oldIndex, uint32_t newIndex);
  void GlueFreeBlocks();
  void* AllocUnitsRare(uint32_t index);
  void* AllocUnits(uint32_t index);
  TContext* AllocContext();
  void* ShrinkUnits(void* oldPtr, uint32_t oldUnits, uint32_t newUnits);
  void* MoveUnitsUp(void* oldPtr, uint32_t units);
  void FreeUnits(void* ptr, uint32_t units);
  void SpecialFreeUnit(void* ptr);
  void ExpandTextArea();
  uint32_t UsedMemory() const;

  // Model.
  TContext* Ctx(uint32_t ref) const;
  TState* StatsOf(const TContext* ctx) const;
  TContext* SuffixOf(const TContext* ctx) const;
  TState* FindState(TContext* ctx, uint8_t symbol);
  void RestartModel();
  TContext* CreateSuccessors(bool skip, TState* s1, TContext* c);
  TContext* ReduceOrder(TState* s1, TContext* c);
  void UpdateModel();
  void RestoreModel(TContext* c1, TContext* fSuccessor);
  void Refresh(TContext* ctx, uint32_t oldUnits, uint32_t scale);
  uint32_t CutOff(TContext* ctx, uint32_t order);
  uint32_t RemoveBinContexts(TContext* ctx, uint32_t order);
  void Rescale();
  void NextContext();
  void Update1();
  void Update1First();
  void Update2();
  void UpdateBin();
  TSee* MakeEscFreq(uint32_t numMasked, uint32_t& escFreq);

  // Range decoder.
  void Prefetch(const TState* s) const;
  void PrefetchForUpdate(const TContext* mc, const TState* s) const;
  uint32_t NextByte();
  uint32_t RefillInput();
  void DecodeRange(uint32_t start, uint32_t size);

  // Heap: text grows up from Text, units are handed out between UnitsStart
  // and the top; contexts come down from HiUnit, other units up from LoUnit.
  uint8_t* base_ = nullptr;
  uint32_t size_ = 0;
  uint32_t alignOffset_ = 0;
  uint8_t* text_ = nullptr;
  uint8_t* unitsStart_ = nullptr;
  uint8_t* loUnit_ = nullptr;
  uint8_t* hiUnit_ = nullptr;
  uint32_t glueCount_ = 0;
  uint32_t freeList_[38] = {};
  uint32_t stamps_[38] = {};

  TContext* minContext_ = nullptr;
  TContext* maxContext_ = nullptr;
  TState* foundState_ = nullptr;
  uint32_t orderFall_ = 0;
  uint32_t initEsc_ = 0;
  uint32_t prevSuccess_ = 0;
  uint32_t maxOrder_ = 0;
  uint32_t restoreMethod_ = 0;
  uint32_t runLength_ = 0;  // signed in meaning; kept unsigned so it wraps
  uint32_t initRunLength_ = 0;
  // Input ran out, or the model met a state it must have but lacks.
  bool failed_ = false;

  uint32_t range_ = 0;
  uint32_t code_ = 0;  // the code less the low end of the range
  uint32_t low_ = 0;
  TBaseStream* source_ = nullptr;
  // Input is read in blocks; [in_, inEnd_) is still to be used.
  static constexpr int32_t kInputBlock = 4096;
  const uint8_t* in_ = nullptr;
  const uint8_t* inEnd_ = nullptr;
  uint8_t input_[kInputBlock] = {};

  uint8_t indexToUnits_[38] = {};
  uint8_t unitsToIndex_[128] = {};
  uint8_t ns2BinIndex_[256] = {};
  uint8_t ns2Index_[260] = {};
  TSee dummySee_ = {};
  TSee see_[24][32] = {};
  uint16_t binSumm_[25][64] = {};

  TPpmdStats stats_;
};
