// A class's registry script, made from its description: the ProgIDs with their class id and current
// version, and the class id's key with the server, the keys a control carries, MiscStatus, the toolbox
// bitmap, the type library and the version. Texts are quoted as the registrar reads them.
#include "platform/comobj.h"

#include <string>

namespace plat {

namespace {

std::string Quoted(std::string_view text) {
    std::string q = "'";
    for (char c : text) {
        q += c;
        if (c == '\'') q += '\'';
    }
    return q + "'";
}

class ScriptWriter {
public:
    void Open(const std::string& line) {
        Line(line);
        Line("{");
        ++depth_;
    }
    void Close() {
        --depth_;
        Line("}");
    }
    void Line(const std::string& line) { text_ += std::string(size_t(depth_) * 4, ' ') + line + "\n"; }
    std::string Text() const { return text_; }

private:
    std::string text_;
    int depth_ = 0;
};

} // namespace

std::string ClassDescription(const CoClassDesc& c) {
    return c.registration.description ? c.registration.description : std::string(c.name) + " Class";
}

std::string ClassRegistryScript(const CoClassDesc& c, DWORD misc_status, const TypeLibDesc* lib) {
    const ClassRegistration& r = c.registration;
    const std::string clsid = GuidToString(*c.clsid);
    const std::string text = Quoted(ClassDescription(c));
    const std::string progid = r.progid ? r.progid : "";
    const std::string versioned = progid + "." + std::to_string(r.progid_version);

    ScriptWriter w;
    w.Open("HKCR");
    if (!progid.empty()) {
        w.Open(versioned + " = s " + text);
        w.Line("CLSID = s " + Quoted(clsid));
        if (r.keys & kRegInsertableProgId) w.Line("'Insertable'");
        w.Close();
        w.Open(progid + " = s " + text);
        w.Line("CLSID = s " + Quoted(clsid));
        w.Line("CurVer = s " + Quoted(versioned));
        w.Close();
    }
    w.Open("NoRemove CLSID");
    w.Open("ForceRemove " + clsid + " = s " + text);
    if (!progid.empty()) {
        w.Line("ProgID = s " + Quoted(versioned));
        w.Line("VersionIndependentProgID = s " + Quoted(progid));
    }
    if (r.keys & kRegProgrammable) w.Line("ForceRemove 'Programmable'");
    w.Open("InprocServer32 = s '%MODULE%'");
    w.Line("val ThreadingModel = s 'Apartment'");
    w.Close();
    if (r.keys & kRegControl) w.Line("ForceRemove 'Control'");
    if (r.keys & kRegInsertable) w.Line("ForceRemove 'Insertable'");
    if (r.toolbox_bitmap)
        w.Line("ForceRemove 'ToolboxBitmap32' = s '%MODULE%, " + std::to_string(r.toolbox_bitmap) + "'");
    if (r.keys & kRegControl) {
        w.Open("'MiscStatus' = s '0'");
        w.Line("'1' = s " + Quoted(std::to_string(misc_status)));
        w.Close();
    }
    if (lib) w.Line("'TypeLib' = s " + Quoted(GuidToString(lib->libid)));
    if (r.version) w.Line("'Version' = s " + Quoted(r.version));
    w.Close();
    w.Close();
    w.Close();
    return w.Text();
}

} // namespace plat
