// The table control and the rules engine reduced to one log of the calls made on them, for the play
// table's own calls whose order and arguments are the point; everything else runs on the real controls.
#pragma once

#include "../support/recorder.h"

#include <platform/comiface.h>
#include <rules/arithmetic_iface.h>
#include <table/table_iface.h>

#include <records/person.h>

#include <string>
#include <vector>

namespace desktest {

class TableCalls : public RecorderOf<ICommTable> {
public:
    using RecorderOf::RecorderOf;
    ICOMMTABLE_METHODS(RECORDER_CALL_)
};

class ArithmeticCalls : public RecorderOf<ICommArithmetic> {
public:
    using RecorderOf::RecorderOf;
    ICOMMARITHMETIC_METHODS(RECORDER_CALL_)
};

// The calls whose arguments the tests read: pictures and pointers as numbers, texts as texts, a person
// by nickname, cards as value/colour.
class RecordingTable final : public TableCalls {
public:
    RecordingTable(std::vector<std::string>* log) : TableCalls(log, "") {}
    HRESULT STDMETHODCALLTYPE InitTable(SHORT num, SHORT isplay, SHORT poketype) override {
        return Note("InitTable", num, isplay, poketype);
    }
    HRESULT STDMETHODCALLTYPE InitPoke(SHORT x, SHORT y, SHORT high, SHORT size, ULONG bk) override {
        return Note("InitPoke", x, y, high, size, bk);
    }
    HRESULT STDMETHODCALLTYPE SetCardBitmap(LONG_PTR face, LONG_PTR back) override {
        return Note("SetCardBitmap", face, back);
    }
    HRESULT STDMETHODCALLTYPE SetMyCardBitmap(LONG_PTR face, LONG_PTR back) override {
        return Note("SetMyCardBitmap", face, back);
    }
    HRESULT STDMETHODCALLTYPE SetBkBitmap(LONG_PTR bitmap) override { return Note("SetBkBitmap", bitmap); }
    HRESULT STDMETHODCALLTYPE SetSubType(SHORT subtype) override { return Note("SetSubType", subtype); }
    HRESULT STDMETHODCALLTYPE SetAdvUrl(LONG_PTR url) override {
        return Note("SetAdvUrl", std::string(url ? reinterpret_cast<const char*>(url) : "(null)"));
    }
    HRESULT STDMETHODCALLTYPE SetPokeSeparater(SHORT on) override { return Note("SetPokeSeparater", on); }
    HRESULT STDMETHODCALLTYPE SetPersonLocation(SHORT loc, LONG_PTR icon, LONG_PTR per) override {
        const auto* p = reinterpret_cast<const PersonRecord*>(per);
        return Note("SetPersonLocation", loc, icon, std::string(p ? p->nickname : "(null)"));
    }
    HRESULT STDMETHODCALLTYPE ResetSound(SHORT on) override { return Note("ResetSound", on); }
    HRESULT STDMETHODCALLTYPE StartGame(SHORT loc) override { return Note("StartGame", loc); }
    HRESULT STDMETHODCALLTYPE SetLeftCards(SHORT loc, SHORT count, card* cards) override {
        std::string shown;
        for (SHORT i = 0; i < count; ++i)
            shown +=
                (i ? " " : "") + std::to_string(cards[i].m_nValue) + "/" + std::to_string(cards[i].m_nColor);
        return Note("SetLeftCards", loc, count, shown);
    }
};

class RecordingArithmetic final : public ArithmeticCalls {
public:
    RecordingArithmetic(std::vector<std::string>* log) : ArithmeticCalls(log, "rules ") {}
    HRESULT STDMETHODCALLTYPE SetSubType(SHORT subtype) override { return Note("SetSubType", subtype); }
};

} // namespace desktest
