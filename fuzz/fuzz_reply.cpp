// The link's side of a conversation with a card or a DTU: the bytes are what
// comes back over the wire (the answer to the probe, then the replies to a
// command and its second try, in pieces and at times the input chooses),
// taken through the same open, probe, send and decode a send action does.

#include "FuzzScratch.h"

#include "CardCommands.h"
#include "KxIO.h"
#include "KxStr.h"
#include "tst_link_fake.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace
{
const int kFirstResultId = 42018;
const int kLastResultId = 42039;

// The one place the harness puts its scripted port under the link; the link
// itself is built and called exactly as a card's send builds and calls it.
std::unique_ptr<CKxLinkEnv::CUse> InstallWorld(CFakeWorld* pWorld, int nReplyTimeMs)
{
    pWorld->m_lstPorts = {QStringLiteral("F")};
    CKxLinkEnv env = FakeWorldEnv(pWorld);
    env.nReplyTimeMs = nReplyTimeMs;
    return std::make_unique<CKxLinkEnv::CUse>(std::move(env));
}

QByteArray Piece(FuzzedDataProvider& in)
{
    const std::string s = in.ConsumeRandomLengthString(400);
    return QByteArray(s.data(), qsizetype(s.size()));
}

void CheckOutcome(const CKxIO& link)
{
    const int nId = link.GetResultId();
    FUZZ_REQUIRE((nId >= kFirstResultId && nId <= kLastResultId) || nId == 0 ||
                     !CKxStr(nId).GetText().isEmpty(),
                 "the outcome is a known text");
    (void)link.GetResultText();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzedDataProvider in(pData, nSize);
    const int nMode = in.ConsumeIntegralInRange(0, 3);
    const int nReplyTimeMs = in.ConsumeIntegralInRange(0, 3000);

    CFakeWorld world;
    auto pScope = InstallWorld(&world, nReplyTimeMs);
    auto pDevice = world.Add(QStringLiteral("F"));
    for (int i = 0; i < 3 && in.remaining_bytes() > 0; ++i)
    {
        const int nDelay = in.ConsumeIntegralInRange(0, 5000);
        pDevice->answers.append({Piece(in), nDelay});
    }

    CKxIO link(KxVersionQuery());
    if (link.OpenPort(nMode))
    {
        const QString strTarget = QStringLiteral("13800000000");
        const QString strCmd = QStringLiteral("*#1FVER");
        char reply[64] = {};
        const bool bDtu = nMode == 1 || nMode == 3;
        if (!link.SendCmd(bDtu ? &strTarget : nullptr, strCmd, int(strCmd.size()), reply,
                          int(sizeof(reply) - 1)))
            link.SendCmd(bDtu ? &strTarget : nullptr, strCmd, int(strCmd.size()));
        FUZZ_REQUIRE(reply[sizeof(reply) - 1] == '\0', "the reply copy stays in its buffer");
        FUZZ_REQUIRE(link.GetReply().size() < CKxIO::kRecvSize, "a reply is at most 127 bytes");
        link.Close();
    }
    CheckOutcome(link);

    // The table itself, on what is left, as a zero-ended text.
    const std::string rest = in.ConsumeRemainingBytesAsString();
    CKxIO decoder(KxVersionQuery());
    decoder.DecodeReply(rest.c_str());
    CheckOutcome(decoder);
    return 0;
}
