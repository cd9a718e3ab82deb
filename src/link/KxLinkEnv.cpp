/*
 * A function-local pointer names the environment in use, first a static default one; each CUse
 * swaps itself in and restores its predecessor.
 */
#include "KxLinkEnv.h"

namespace
{
const CKxLinkEnv*& InUse()
{
    static const CKxLinkEnv s_real;
    static const CKxLinkEnv* s_pEnv = &s_real;
    return s_pEnv;
}
} // namespace

const CKxLinkEnv& CKxLinkEnv::Current()
{
    return *InUse();
}

CKxLinkEnv::CUse::CUse(CKxLinkEnv env) : m_env(std::move(env)), m_pPrev(InUse())
{
    InUse() = &m_env;
}

CKxLinkEnv::CUse::~CUse()
{
    Q_ASSERT(InUse() == &m_env);
    InUse() = m_pPrev;
}
