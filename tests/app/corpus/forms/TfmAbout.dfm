object fmAbout: TfmAbout
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'About'
  ClientHeight = 310
  ClientWidth = 380
  Color = clWhite
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  Position = poOwnerFormCenter
  OnCreate = FormCreate
  object GroupBox: TPanel
    Left = 17
    Top = 12
    Width = 345
    Height = 249
    BevelOuter = bvNone
    Color = clWhite
    TabOrder = 0
    object sOutline: TShape
      Left = 0
      Top = 0
      Width = 345
      Height = 249
      Align = alClient
      Brush.Style = bsClear
      Pen.Color = 12632256
    end
    object Image1: TImage
      Left = 78
      Top = 20
      Width = 190
      Height = 56
      Proportional = True
      Transparent = True
    end
    object lbTitle: TLabel
      Left = 16
      Top = 96
      Width = 313
      Height = 30
      Alignment = taCenter
      AutoSize = False
      Caption = 'Tavrinox Live Status'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = 9127187
      Font.Height = -21
      Font.Name = 'Arial Narrow'
      Font.Style = [fsBold]
      ParentFont = False
      Transparent = True
      WordWrap = True
    end
    object lbSoftwareVersion: TLabel
      Left = 16
      Top = 136
      Width = 313
      Height = 16
      Alignment = taCenter
      AutoSize = False
      Caption = 'Software Version'
      Transparent = True
    end
    object Label1: TLabel
      Left = 16
      Top = 214
      Width = 313
      Height = 16
      Alignment = taCenter
      AutoSize = False
      Caption = 'Live status and settings of Tavrinox units'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = 8421504
      Font.Height = -11
      Font.Name = 'Tahoma'
      Font.Style = []
      ParentFont = False
      Transparent = True
    end
  end
  object suiButton1: TsuiButton
    Left = 145
    Top = 272
    Width = 90
    Height = 28
    Caption = '&Ok'
    UIStyle = WinXP
    Cancel = True
    TabOrder = 1
    OnClick = suiButton1Click
  end
end
