"""The French language file's writer, scripts/gen-lang: where it puts the
texts of the calls it finds."""

import importlib.machinery
import importlib.util
import pathlib
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[3] / "scripts" / "gen-lang"


def load_gen_lang():
    loader = importlib.machinery.SourceFileLoader("gen_lang", str(SCRIPT))
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader("gen_lang", loader))
    loader.exec_module(module)
    return module


gen_lang = load_gen_lang()


class SectionAliases(unittest.TestCase):
    def test_second_names_write_into_the_section_read(self):
        found = [
            ("FAAPlist", "lib002", "Numéro"),
            ("VEREList", "lib005", "Liste"),
            ("faaplanc", "lib01", "Nom du fichier de campagne"),
            ("VERELanc", "LIB01", "Nom du fichier de campagne"),
            ("FAAPcred", "lib01", "Création"),
        ]
        sections, shared = gen_lang.sections_of(found, gen_lang.aliases())
        self.assertEqual(sections, {
            "VEREList": {"lib002": "Numéro", "lib005": "Liste"},
            "VERELanc": {"lib01": "Nom du fichier de campagne"},
            "FAAPcred": {"lib01": "Création"},
        })
        self.assertEqual(shared, [])

    def test_two_defaults_under_either_name_are_left_out(self):
        found = [("FAAPlist", "lib004", "Type"), ("VEREList", "lib004", "Type d'appel")]
        sections, shared = gen_lang.sections_of(found, gen_lang.aliases())
        self.assertEqual(sections, {})
        self.assertEqual(shared, ["VEREList/lib004"])


if __name__ == "__main__":
    unittest.main()
