# Sourced by the install and package checks. `cmake --install` and cpack both rewrite the build
# folder's install_manifest.txt, the list of installed files that the README's uninstall reads;
# these keep the user's list and put it back when the check ends. ctest runs the two checks one
# at a time (RESOURCE_LOCK install_manifest).
tg_keep_manifest() {
    tg_manifest=$1/install_manifest.txt
    tg_manifest_copy=$2/install_manifest.kept
    if [ -f "$tg_manifest" ]; then
        cp -p "$tg_manifest" "$tg_manifest_copy"
    fi
}

tg_restore_manifest() {
    if [ -f "$tg_manifest_copy" ]; then
        mv -f "$tg_manifest_copy" "$tg_manifest"
    else
        rm -f "$tg_manifest"
    fi
}
