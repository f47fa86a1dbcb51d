#pragma once
// The connection area's forms against the real connection service with this test's
// own database and no modem: the service's read-bean is brought back in line with the
// fresh database before every test.
#include "FormTestFixture.h"
#include "ApnWrites.h"

#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceRasInterface.h"

namespace ovtest {

// On the base registry's program folder, or on another fixture's (an edition's).
template <class Base>
class ConnectAreaTestOn : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        ASSERT_NE(ras(), nullptr);
        Base::reopenConnectDatabase();
        ras()->processResetDefaultApnSettings();
        ras()->processGetDefaultApn();
        setState(CONNECT_STATE_DISCONNECTED);
    }
    void TearDown() override
    {
        bean()->m_ConnectState = CONNECT_STATE_DISCONNECTED;
        Base::TearDown();
    }

    static OvServiceRasInterface *ras()
    {
        return dynamic_cast<OvServiceRasInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceConnect));
    }
    static OvServiceConnectBeanForUiRead *bean() { return OvFormBase::getConnectReadBean(); }

    // Adds a profile through the service; its ID.
    static int addProfile(const QString &name, bool ableEdit = true, bool ableDelete = true)
    {
        OvApnRecord record;
        record.Clear();
        record.setConfigName(name);
        record.setApnAddress(name.toLower());
        record.setAutoApn(false);
        record.setAbleEditFlag(ableEdit);
        record.setAbleDeleteFlag(ableDelete);
        EXPECT_TRUE(ras()->processAddApn(record));
        EXPECT_TRUE(ovtest::UntilApnsWritten(ras()));
        return bean()->m_LastAddedApnId;
    }
    static const OvApnRecord *profileNamed(const QString &name)
    {
        for (const OvApnRecord *apn : std::as_const(bean()->m_ApnMap))
            if (apn->getConfigName() == name)
                return apn;
        return nullptr;
    }
    static void setState(DATA_CONNECT_STATE state)
    {
        bean()->m_ConnectState = state;
        bean()->EmitSignalConnectStatusChanged(state);
    }
};

using ConnectAreaTest = ConnectAreaTestOn<FormTest>;

} // namespace ovtest
