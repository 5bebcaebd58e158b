// The client's landlord packers and readers on a command line, for the independent Python checks. One
// request per stdin line, one answer per stdout line:
//     (one argument, ignored: the frame tests' runner starts every tool alike)
//     seq N | login N                 -> ok
//     pack 702|713 SEAT               -> frame hex
//     pack 711 SEAT NEXT BID          -> frame hex
//     pack 716 SEAT CARDS             -> frame hex ("-" a pass), or "refused"
//     read TYPE SEATS BODY            -> the recorder's line, then " trickover" when the handler said so;
//                                        or dropped / notlandlord
// Byte strings travel as hex, "-" when empty.
#include "../recorder.h"

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<BYTE> FromHex(const std::string& hex) {
    std::vector<BYTE> out;
    if (hex == "-") return out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(BYTE(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::string FrameHex(MessageBuffer& m) {
    return landlordtest::Hex(landlord::CardBytes(m.GetFrame(), m.GetFrameLength()));
}

long long Num(std::istringstream& in) {
    long long v = 0;
    in >> v;
    return v;
}

std::string Pack(std::istringstream& in) {
    const WORD type = WORD(Num(in));
    const int16_t seat = int16_t(Num(in));
    MessageBuffer m;
    if (type == MSG_READY) {
        m = PackReady(seat);
    } else if (type == MSG_EXPOSE) {
        m = PackExpose(seat);
    } else if (type == MSG_DECLARE) {
        const int16_t next = int16_t(Num(in));
        m = PackDeclare(seat, next, int32_t(Num(in)));
    } else if (type == MSG_PLAY) {
        std::string hex;
        in >> hex;
        const std::vector<BYTE> cards = FromHex(hex);
        if (cards.empty()) {
            m = PackPass(seat);
        } else {
            auto play = PackPlay(seat, int16_t(cards.size()), cards);
            if (!play) return "refused";
            m = std::move(*play);
        }
    } else {
        return "unknown";
    }
    return FrameHex(m);
}

std::string Read(std::istringstream& in) {
    const WORD type = WORD(Num(in));
    const int16_t seats = int16_t(Num(in));
    std::string hex;
    in >> hex;
    const std::vector<BYTE> body = FromHex(hex);
    landlordtest::Recorder r;
    switch (landlord::DispatchLandlordMessage(type, body, seats, r)) {
    case landlord::Dispatched::kHandled: return r.last;
    case landlord::Dispatched::kTrickOver: return r.last + " trickover";
    case landlord::Dispatched::kDropped: return "dropped";
    case landlord::Dispatched::kNotLandlord: break;
    }
    return "notlandlord";
}

} // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string cmd;
        in >> cmd;
        if (cmd == "seq") {
            vyn::SetSequenceCounter(DWORD(Num(in)));
            std::cout << "ok\n";
        } else if (cmd == "login") {
            vyn::SetLoginValue(DWORD(Num(in)));
            std::cout << "ok\n";
        } else if (cmd == "pack") {
            std::cout << Pack(in) << '\n';
        } else if (cmd == "read") {
            std::cout << Read(in) << '\n';
        } else {
            std::cout << "unknown\n";
        }
        std::cout.flush();
    }
    return 0;
}
