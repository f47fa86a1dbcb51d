// A power-state library as an outside component would provide it: Init, Deinit and
// Register, plus PowerFire for the test to report a suspend (0) or a resume.
extern "C" {

static void (*g_Callback)(int) = nullptr;
static bool g_Inited = false;

bool Init()
{
    g_Inited = true;
    return true;
}

void Deinit()
{
    g_Inited = false;
    g_Callback = nullptr;
}

void Register(void (*callback)(int))
{
    g_Callback = callback;
}

bool PowerFire(int status)
{
    if (!g_Inited || g_Callback == nullptr)
        return false;
    g_Callback(status);
    return true;
}
}
