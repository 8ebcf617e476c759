"""Small helpers for writing XML property lists by hand (stable output)."""


def xml_escape(text):
    return (
        text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
        .replace('"', "&quot;")
    )


def plist_document(body):
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
        '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
        '<plist version="1.0">\n' + body + "\n</plist>\n"
    )


def value(v, indent=""):
    """Serialise nested dict/list/str/int/float/bool values."""
    if isinstance(v, bool):
        return indent + ("<true/>" if v else "<false/>")
    if isinstance(v, int):
        return f"{indent}<integer>{v}</integer>"
    if isinstance(v, float):
        return f"{indent}<real>{v:.6g}</real>"
    if isinstance(v, str):
        return f"{indent}<string>{xml_escape(v)}</string>"
    if isinstance(v, dict):
        parts = [indent + "<dict>"]
        for k in sorted(v):
            parts.append(f"{indent}  <key>{xml_escape(k)}</key>")
            parts.append(value(v[k], indent + "  "))
        parts.append(indent + "</dict>")
        return "\n".join(parts)
    if isinstance(v, list):
        parts = [indent + "<array>"]
        parts += [value(x, indent + "  ") for x in v]
        parts.append(indent + "</array>")
        return "\n".join(parts)
    raise TypeError(type(v))
