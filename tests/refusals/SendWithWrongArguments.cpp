// A command sent with fewer arguments than its codecs.
#include "RemoteCommon.h"

// Lists a command whose two codecs match DoTurn's int32_t and float, so Send needs both values:
// CmdTurn adds 1.0f as the speed, and under REFUSE passes degrees alone.
class Door : public vox::NetworkBehaviour {
 public:
  void DoTurn(int32_t degrees, float speed) { (void)degrees, (void)speed; }
#ifdef REFUSE
  void CmdTurn(int32_t degrees) { Remote::Send<&Door::DoTurn>(*this, degrees); }
#else
  void CmdTurn(int32_t degrees) { Remote::Send<&Door::DoTurn>(*this, degrees, 1.0f); }
#endif
  using Remote = vox::RemoteMethodList<
      Door, vox::NoRemoteMethods,
      vox::Command<"Door.CmdTurn", &Door::DoTurn, 1, vox::PackedIntCodec, vox::FloatCodec>>;
  const vox::RemoteMethodTable* RemoteMethods() const override { return Remote::Table(); }
};
